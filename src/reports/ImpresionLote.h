#pragma once

#include "utility_library/QlReport.h"

#include <QString>

// Report `reporte` of batch `codigo` with the company name of configuration
// key "NOMBRE" (blank when the key is missing), as every front end prints it.
PedidoReporte PedidoDeReporte(const QString& reporte, qint64 codigo);
// The report definition of the witness ("RP_Tarvelo") or of the labels ("MA_PRE3").
QString ReporteLote(bool etiquetas);

// Writes the witness (or, with `etiquetas`, the labels) of batch `codigo` to
// `archivo` through QlReport with the program's open connection; returns the
// number of pages. Throws FalloKX.
int ImprimeLotePdf(qint64 codigo, bool etiquetas, const QString& archivo);
