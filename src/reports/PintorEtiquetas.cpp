#include "reports/PintorEtiquetas.h"

#include "reports/DatosReporte.h"
#include "reports/DefinicionReporte.h"
#include "reports/ErroresReporte.h"
#include "reports/Lienzo.h"
#include "reports/Trazador.h"
#include "reports/TrazadorNulo.h"
#include "utility_library/ErrorKX.h"

#include <QPagedPaintDevice>
#include <QSize>
#include <cmath>

namespace {
constexpr double kHolgura = 1e-6;

int caben(double espacio, double medida, double separacion, int maximo) {
    return std::min(maximo,
                    int(std::floor((espacio + separacion) / (medida + separacion) + kHolgura)));
}
} // namespace

QSize PintorEtiquetas::grilla(const QSizeF& area) const {
    const int columnas =
        caben(area.width(), d_.anchoEtiqueta, d_.separacionH, d_.columnasEtiquetas);
    const int filas = caben(area.height(), d_.altoEtiqueta, d_.separacionV, d_.filasEtiquetas);
    if (columnas < 1 || filas < 1) {
        throw FalloKX(ErroresReporte::kPagina,
                      QStringLiteral("Una etiqueta de %1 x %2 mm no cabe en la página (%3 x %4 mm "
                                     "útiles) del reporte %5.")
                          .arg(d_.anchoEtiqueta)
                          .arg(d_.altoEtiqueta)
                          .arg(area.width(), 0, 'f', 1)
                          .arg(area.height(), 0, 'f', 1)
                          .arg(d_.archivo),
                      QStringLiteral("QlReport"));
    }
    return QSize(columnas, filas);
}

int PintorEtiquetas::dibuja(Lienzo& l) const {
    // Continued labels move every later label: the count comes from laying
    // them out once on a surface that draws nothing.
    TrazadorNulo nulo;
    Lienzo medida(nulo, l.medidas(), l.area(), d_);
    return coloca(l, coloca(medida, 0));
}

int PintorEtiquetas::coloca(Lienzo& l, int paginas) const {
    const QSize g = grilla(l.area());
    const int porPagina = g.width() * g.height();
    ValoresReporte valores = datos_.reporte;
    valores[int(CampoReporte::Paginas)] = QString::number(paginas);
    const double borde = std::max(1.0, l.x(0.1));
    int celda = 0;
    // The next cell of the sheet, its top-left corner in mm.
    const auto siguiente = [&]() {
        const int enPagina = celda % porPagina;
        if (celda > 0 && enPagina == 0) {
            l.nuevaPagina();
        }
        valores[int(CampoReporte::Pagina)] = QString::number(celda / porPagina + 1);
        ++celda;
        return QPointF((enPagina % g.width()) * (d_.anchoEtiqueta + d_.separacionH),
                       (enPagina / g.width()) * (d_.altoEtiqueta + d_.separacionV));
    };
    const QRectF etiqueta(0, 0, d_.anchoEtiqueta, d_.altoEtiqueta);
    for (int i = 0; i < datos_.filas.size(); ++i) {
        const QPointF origen = siguiente();
        if (d_.bordeEtiqueta) {
            l.trazador().marco(l.caja(etiqueta, origen), borde, Qt::gray);
        }
        const ValoresFila& fila = datos_.filas[i].valores;
        QVector<Lienzo::Sobrante> sobrante;
        for (const ElementoReporte& e : d_.etiqueta) {
            l.elemento(e, origen, valores, &fila, &sobrante);
        }
        if (sobrante.isEmpty()) {
            continue;
        }
        l.trazador().marco(l.caja(etiqueta, origen), 2 * borde, Qt::red);
        // The rest of the row's values, line after line, in as many labels as
        // they take, each headed with the row it continues.
        const QString titulo = QStringLiteral("Fila %1 (continuación)").arg(i + 1);
        const QRectF util = l.caja(etiqueta.adjusted(1, 1, -1, -1), QPointF(0, 0));
        QPointF celdaActual;
        double y = util.height();
        for (const Lienzo::Sobrante& s : std::as_const(sobrante)) {
            const double alto = l.altoMinimo(s.fuente);
            for (int n = 0; n < s.lineas.size();) {
                if (y + alto > util.height() + 1e-6) {
                    celdaActual = siguiente();
                    const QRectF c = l.caja(etiqueta, celdaActual);
                    l.trazador().marco(c, 2 * borde, Qt::red);
                    l.lineas(util.translated(c.topLeft()), {titulo}, 0, 1, s.fuente,
                             Qt::AlignLeft);
                    y = alto;
                }
                const int caben = std::max(1, int((util.height() - y) / alto + 1e-6));
                const QRectF c = l.caja(etiqueta, celdaActual);
                l.lineas(util.translated(c.topLeft()).adjusted(0, y, 0, 0), s.lineas, n, n + caben,
                         s.fuente, s.alineacion);
                const int puestas = std::min(caben, int(s.lineas.size()) - n);
                n += puestas;
                y += puestas * alto;
            }
        }
    }
    return std::max(1, (celda + porPagina - 1) / porPagina);
}
