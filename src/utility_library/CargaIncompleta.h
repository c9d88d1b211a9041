#pragma once

#include <QString>

// A load that ended on a failure before reading its whole source. The rows
// it did not read stay pending; a batch of the rows it did read is never
// sent as if it were whole: the window shows the counts, the generation
// asks first, and the witness of such a batch says so.
struct CargaIncompleta {
    int leidas = 0;
    int total = 0;

    // "Carga incompleta: 10000 de 20035 filas"
    QString texto() const;
    // The witness's line for a batch generated from such a load.
    QString avisoTestigo() const;
};
