#pragma once

#include <QString>

// A sales price list as the database names it: its code (trimmed) and the
// name read together with that code. There is no way to pair a code with a
// name from anywhere else: a list is either confirmed against the database
// or read back from a stored batch row, where both were recorded together.
class ListaPrecios {
public:
    // The code and name of one database row (a sales list, or a stored
    // batch's recorded list).
    static ListaPrecios Leida(const QString& codigo, const QString& nombre) {
        return ListaPrecios(codigo.trimmed(), nombre.trimmed());
    }

    const QString& codigo() const { return codigo_; }
    const QString& nombre() const { return nombre_; }

    // Codes compare as the database compares them: case and trailing blanks aside.
    bool EsCodigo(const QString& texto) const {
        return codigo_.compare(texto.trimmed(), Qt::CaseInsensitive) == 0;
    }

private:
    ListaPrecios(QString codigo, QString nombre)
        : codigo_(std::move(codigo)), nombre_(std::move(nombre)) {}
    QString codigo_;
    QString nombre_;
};
