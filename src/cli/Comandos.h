#pragma once

#include "cli/DefinicionComando.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// Every command of tarvelo-lote, in one table.
const QList<ComandoDeLote>& ComandosLote();
// The command named so; nullptr when there is none.
const ComandoDeLote* BuscaComando(const QString& nombre);
// The command's entry, which must exist (the commands read their own).
const ComandoDeLote& DefinicionDe(const char* nombre);
// The program's --help: every command with its options, the suite's line,
// and the exit codes.
QString AyudaLote();
// A command's --help: its own part, the suite's line and the exit codes.
QString AyudaComando(const ComandoDeLote& c);
// "tarvelo-lote 0.1"
QString VersionLote();
// The words of the command `nombre`, read by its entry: an exit code when
// the command ends here (the help written, or words it does not take).
std::optional<int> LeeOAyuda(const char* nombre, const QStringList& args, Argumentos& a,
                             QTextStream& out, QTextStream& err);
