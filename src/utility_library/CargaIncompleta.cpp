#include "utility_library/CargaIncompleta.h"

QString CargaIncompleta::texto() const {
    return QStringLiteral("Carga incompleta: %1 de %2 filas").arg(leidas).arg(total);
}

QString CargaIncompleta::avisoTestigo() const {
    return QStringLiteral("Lote generado de una carga incompleta: se leyeron %1 de %2 filas; "
                          "las no leídas siguieron pendientes y no van en este lote.")
        .arg(leidas)
        .arg(total);
}
