#include "reports/ImpresionLote.h"

#include "reports/ImpresoraPdf.h"
#include "runtime/Configuracion.h"
#include "runtime/ValoresGlobales.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/QlReport.h"

namespace {

// Puts back the printer that was installed before (none in the unattended program).
class ImpresoraInstalada {
public:
    explicit ImpresoraInstalada(QlReport::Impresora& i) { QlReport::fijaImpresora(&i); }
    ~ImpresoraInstalada() { QlReport::fijaImpresora(nullptr); }
};

} // namespace

QString ReporteLote(bool etiquetas) {
    return etiquetas ? QStringLiteral("MA_PRE3") : QStringLiteral("RP_Tarvelo");
}

PedidoReporte PedidoDeReporte(const QString& reporte, qint64 codigo) {
    return {reporte, codigo, ModGlobal::Cfg(QStringLiteral("NOMBRE")).trimmed()};
}

int ImprimeLotePdf(qint64 codigo, bool etiquetas, const QString& archivo) {
    ImpresoraPdf pdf(archivo);
    ImpresoraInstalada instalada(pdf);
    QlReport::Imprime(PedidoDeReporte(ReporteLote(etiquetas), codigo));
    return pdf.paginas();
}
