#pragma once

#include <QString>

// A load that ended before reading its whole source (a failure, whatever the
// operator answered). The rows it did not read stay pending; a batch of the
// rows it did read is never sent as if it were whole: the window shows the
// counts, the generation asks first, and the witness of such a batch says so.
struct CargaIncompleta {
    // Source rows read, of the source's `total`.
    int leidas = 0;
    int total = 0;
    // Rows the loads left in the batch: the count every question about the
    // loaded rows gives (a source row may give two rows, or none).
    int cargadas = 0;

    // "Carga incompleta: 7999 filas cargadas; quedaron sin leer 12035 de 20035 filas"
    QString texto() const;
    // The witness's line for a batch generated from such a load.
    QString avisoTestigo() const;
};
