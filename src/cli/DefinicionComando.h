#pragma once

#include "cli/Argumentos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

// One option of a tarvelo-lote command, as the reader takes it and the help
// documents it.
struct OpcionComando {
    QString nombre;      // without its dashes
    QString valor;       // the value's name in the help; empty: a flag
    QString descripcion; // one paragraph, wrapped by the help
    bool repetible = false;
    bool obligatoria = false;
};

// One command: its name, its positional argument, what it does, its
// options, what runs it and whether it draws (the witness as PDF needs a GUI
// application). The reader, --help and the manual page's check all read it.
struct ComandoDeLote {
    QString nombre;
    QString argumento; // the positional argument's name in the help; empty: none
    bool argumentoOpcional = false;
    // The positional argument may be given by --linea-archivo instead.
    bool lineaDeLaSuite = false;
    QString descripcion;
    QList<OpcionComando> opciones;
    int (*corre)(const QStringList& args, QTextStream& out, QTextStream& err) = nullptr;
    bool dibuja = false;
    // The positional argument may take several words (joined by blanks), as
    // a shell splits an unquoted suite line.
    bool variasPalabras = false;

    const OpcionComando* opcion(const QString& nombre) const;
};

// The command's words through the one reader: false (after saying why and
// where the help is) on anything the command does not take.
bool LeeComando(const ComandoDeLote& c, const QStringList& args, Argumentos& a, QTextStream& err);
// The command's part of --help: its synopsis, what it does and its options.
QString AyudaDe(const ComandoDeLote& c);
