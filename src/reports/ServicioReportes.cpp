#include "reports/ServicioReportes.h"

#include "db/Conexion.h"
#include "reports/ErroresReporte.h"
#include "reports/LectorLote.h"
#include "utility_library/ErrorKX.h"

#include <QDir>
#include <QRegularExpression>

ServicioReportes::ServicioReportes(DestinoReporte& destino)
    : destino_(destino), db_(BaseDatos::delPrograma()) {}

ServicioReportes::ServicioReportes(DestinoReporte& destino, BaseDatos db)
    : destino_(destino), db_(db) {}

QString ServicioReportes::ArchivoDefinicion(const QString& carpeta, const QString& reporte) {
    static const QRegularExpression nombre(QStringLiteral(R"(^[A-Za-z0-9_][A-Za-z0-9_.\- ]*$)"));
    const QString r = reporte.trimmed();
    if (!nombre.match(r).hasMatch() || r.contains(QLatin1String(".."))) {
        throw FalloKX(ErroresReporte::kDefinicionFaltante,
                      QStringLiteral("Nombre de reporte no válido: \"%1\"").arg(reporte),
                      QStringLiteral("QlReport"));
    }
    const QDir dir(QDir(carpeta).filePath(QStringLiteral("reports")));
    const QString buscado = r + QStringLiteral(".txt");
    if (dir.exists(buscado)) {
        return dir.filePath(buscado);
    }
    // Report names are compared without regard to case, as on the suite's
    // own system.
    const QStringList archivos = dir.entryList(QDir::Files);
    for (const QString& a : archivos) {
        if (a.compare(buscado, Qt::CaseInsensitive) == 0) {
            return dir.filePath(a);
        }
    }
    return dir.filePath(buscado);
}

ReportePreparado ServicioReportes::prepara(const QString& carpeta, const PedidoReporte& pedido) {
    const QString& reporte = pedido.reporte;
    DefinicionReporte d = DefinicionReporte::lee(ArchivoDefinicion(carpeta, reporte));
    Conexion* conexion = db_.conexion();
    if (!conexion || !conexion->abierta()) {
        throw FalloKX(
            ErroresReporte::kSinConexion,
            QStringLiteral("No hay conexión con la base de datos para el reporte %1.").arg(reporte),
            QStringLiteral("QlReport"));
    }
    DatosReporte datos = LectorLote::lee(db_, pedido.codigoLote, d, pedido.empresa);
    return ReportePreparado(reporte.trimmed(), std::move(d), std::move(datos));
}

void ServicioReportes::Imprime(const QString& carpeta, const PedidoReporte& pedido) {
    // The rows come through the program's open connection.
    destino_.imprime(prepara(carpeta, pedido));
}
