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
    // A name stored as NULL reads as empty text, as the suite reads it
    // everywhere: the batch stores it so, never as NULL.
    static ListaPrecios Leida(const QString& codigo, const QString& nombre) {
        return ListaPrecios(codigo.trimmed(), TextoNoNulo(nombre.trimmed()));
    }
    // Empty text where `t` is null (the database layer binds a null text as NULL).
    static QString TextoNoNulo(const QString& t) { return t.isNull() ? QString(0, QChar()) : t; }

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
