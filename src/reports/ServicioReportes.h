#pragma once

#include "db/BaseDatos.h"
#include "reports/ReportePreparado.h"
#include "utility_library/QlReport.h"

// The printer behind QlReport::Imprime: finds the report's definition in the
// report folder, reads the batch's rows through
// the program's connection and hands the prepared report to its destination.
// Every failure throws FalloKX to the caller's error handler; nothing is put
// out then.
class ServicioReportes : public QlReport::Impresora {
public:
    explicit ServicioReportes(DestinoReporte& destino);
    // Reads through `db` instead of the program's connection.
    ServicioReportes(DestinoReporte& destino, BaseDatos db);

    void Imprime(const QString& carpeta, const PedidoReporte& pedido) override;

    // Everything Imprime does short of the destination.
    ReportePreparado prepara(const QString& carpeta, const PedidoReporte& pedido);

    // The definition file of a report: "<carpeta>/reports/<reporte>.txt",
    // the name compared without regard to case. Throws FalloKX for a name
    // that is no plain file name.
    static QString ArchivoDefinicion(const QString& carpeta, const QString& reporte);

private:
    DestinoReporte& destino_;
    BaseDatos db_;
};
