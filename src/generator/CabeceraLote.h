#pragma once

#include "generator/ListaPrecios.h"

#include <QString>
#include <optional>

// What a batch is made of besides its rows: its code, its date and its price
// list. Taken once when a load starts; the loaded rows keep it, and the
// generation writes exactly it, so nothing edited after the load can mix one
// list's name with another list's prices.
struct CabeceraLote {
    std::optional<qint64> codigo; // none: the text is no whole number the engines store
    QString textoCodigo;          // as typed, for the message that refuses it
    QString fecha;                // the batch date as written into every batch row
    // The list, code and name together; none when no list was confirmed,
    // and then `textoLista` holds what was typed (a generation refuses it).
    std::optional<ListaPrecios> lista;
    QString textoLista;

    // The list code (trimmed): the confirmed list's, else the text typed.
    QString codigoLista() const { return lista ? lista->codigo() : textoLista.trimmed(); }
    // The list code as every batch row and query holds it (four characters).
    QString codigoListaDeLote() const;
    // The confirmed list's name; empty (never null) when none was confirmed.
    QString nombreLista() const {
        return lista ? lista->nombre() : ListaPrecios::TextoNoNulo(QString());
    }
};
