#pragma once

#include "generator/LoteNovedades.h"

// Brings a generated batch back by its code: its header and path as
// recorded, and the stored rows cell for cell, ready to be generated again.
class CargadorLote {
public:
    explicit CargadorLote(LoteNovedades& lote) : lote_(lote) {}
    ResultadoCarga CargaLote(qint64 codigo);

    // The message for a batch code that is no whole number.
    static const QString kCodigoInvalido;

private:
    LoteNovedades& lote_;
};
