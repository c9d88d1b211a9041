#pragma once

#include "generator/CabeceraLote.h"

#include <QString>

// A range of the manual loader: articles or families between two bounds,
// the movement letter its rows carry and whether their prices are marked as
// sent when the batch is generated.
struct RangoPedido {
    bool porFamilia = false;
    QString desde, hasta; // as typed; empty: open on that side
    QString letra;        // empty: "M"
    bool marca = false;
};

// What one command asks of the batch core. Each front end builds it at its
// edge (the window from its confirmed fields, tarvelo-lote from its options)
// and the core reads nothing else: no field, label or focus.
struct PedidoLote {
    // Code, date and list. A load takes it as the batch's header; a
    // generation writes the header its rows were loaded with, and this one
    // only when nothing was loaded.
    CabeceraLote cabecera;
    // CAMBIOS.TXT in the output folder (the scale file goes beside it), as
    // recorded with every batch row.
    QString ruta;
    // The manual loader's range.
    RangoPedido rango;
    // Whether the pending load catches up on the days without a batch.
    bool recupera = true;
};
