#include "utility_library/CargaIncompleta.h"

#include "utility_library/Plural.h"

QString CargaIncompleta::texto() const {
    const QString cargadasTexto = Plural(cargadas, QStringLiteral("1 fila cargada"),
                                         QStringLiteral("%1 filas cargadas"));
    const int sinLeer = total - leidas;
    if (total <= 0 || sinLeer <= 0) {
        // The source could not be counted (its query failed), or gave more
        // rows than it counted.
        return QStringLiteral("Carga incompleta: %1; la lectura de la consulta de origen no "
                              "terminó")
            .arg(cargadasTexto);
    }
    return QStringLiteral("Carga incompleta: %1; %2 de %3 filas")
        .arg(cargadasTexto,
             Plural(sinLeer, QStringLiteral("quedó sin leer 1"),
                    QStringLiteral("quedaron sin leer %1")))
        .arg(total);
}

QString CargaIncompleta::avisoTestigo() const {
    return QStringLiteral("Lote generado de una carga incompleta: se leyeron %1 de %2 filas; "
                          "las no leídas siguieron pendientes y no van en este lote.")
        .arg(leidas)
        .arg(total);
}
