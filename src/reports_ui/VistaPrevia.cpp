#include "reports_ui/VistaPrevia.h"

#include "reports/ImpresionLote.h"

void MuestraVistaPrevia(const QString& reporte, qint64 codigo, QWidget* padre) {
    ImpresoraVistaPrevia impresora(padre);
    impresora.Imprime(QlReport::Ruta(), PedidoDeReporte(reporte, codigo));
}
