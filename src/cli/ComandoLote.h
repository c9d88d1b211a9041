#pragma once

#include "cli/CodigoLote.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// The batch commands of tarvelo-lote, with no window, for a scheduled
// nightly run; their options are their entries in the command table
// (cli/Comandos.cpp). `args` are the words after the command's name (a
// leading command name is accepted too). Standard output gets one summary
// line; messages go to `err`. Each returns a CodigoLote.
int ComandoGenerar(const QStringList& args, QTextStream& out, QTextStream& err);
int ComandoRegenerar(const QStringList& args, QTextStream& out, QTextStream& err);
// verificar: exit 0 when the batch's files, rebuilt, equal their recorded
// digests and kept copies; 1 when they differ.
int ComandoVerificar(const QStringList& args, QTextStream& out, QTextStream& err);
// jornada: prints the working day a generation started now would take.
int ComandoJornada(const QStringList& args, QTextStream& out, QTextStream& err);
