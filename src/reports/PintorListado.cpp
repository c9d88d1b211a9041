#include "reports/PintorListado.h"

#include "reports/DatosReporte.h"
#include "reports/DefinicionReporte.h"
#include "reports/ErroresReporte.h"
#include "reports/Lienzo.h"
#include "reports/Trazador.h"
#include "utility_library/ErrorKX.h"

#include <QPagedPaintDevice>
#include <cmath>

namespace {
constexpr double kHolgura = 1e-6;
} // namespace

int PintorListado::filasPorPagina(double altoArea) const {
    const double cuerpo = altoArea - d_.altoEncabezado - d_.altoTitulos - d_.altoPie;
    const int n = int(std::floor(cuerpo / d_.altoFila + kHolgura));
    if (n < 1 || d_.altoTotales > altoArea - d_.altoEncabezado - d_.altoPie + kHolgura) {
        throw FalloKX(ErroresReporte::kPagina,
                      QStringLiteral("La página de %1 mm de alto útil no alcanza para el "
                                     "encabezado, una fila y el pie del reporte %2.")
                          .arg(altoArea, 0, 'f', 1)
                          .arg(d_.archivo),
                      QStringLiteral("QlReport"));
    }
    return n;
}

double PintorListado::altoTotales() const {
    // Lines of the totals left empty (no catch-up, a whole load) take no
    // room: the band ends below the last one that says something.
    double todos = 0, usados = 0;
    for (const ElementoReporte& e : d_.totales) {
        const double abajo = std::max(e.caja.top(), e.caja.bottom());
        todos = std::max(todos, abajo);
        if (e.tipo != ElementoReporte::Tipo::Texto ||
            !e.plantilla.texto(datos_.reporte, nullptr).trimmed().isEmpty()) {
            usados = std::max(usados, abajo);
        }
    }
    return std::max(0.0, d_.altoTotales - (todos - usados));
}

QVector<PintorListado::Pagina> PintorListado::compone(Lienzo& l,
                                                      QHash<int, Partida>& partidas) const {
    const double alto = l.area().height();
    filasPorPagina(alto);
    const double cuerpo = alto - d_.altoEncabezado - d_.altoTitulos - d_.altoPie;
    const int columnas = int(d_.columnas.size());
    const double porMm = l.y(1);

    QVector<Pagina> paginas(1);
    double y = 0;
    const auto nueva = [&] {
        paginas.append(Pagina{});
        y = 0;
    };
    for (int fila = 0; fila < datos_.filas.size(); ++fila) {
        const ValoresFila& valores = datos_.filas[fila].valores;
        Partida partida;
        bool partidaUsada = false;
        for (int c = 0; c < columnas; ++c) {
            const ColumnaReporte& col = d_.columnas[c];
            if (!col.plantilla.usaCifras()) {
                continue;
            }
            QStringList p =
                l.partes(col.plantilla.texto(datos_.reporte, &valores), col.fuente, l.x(col.ancho));
            if (p.isEmpty()) {
                continue;
            }
            if (!partidaUsada) {
                partida.lineas.resize(columnas);
                partida.alto.fill(d_.altoFila, columnas);
                partidaUsada = true;
            }
            partida.lineas[c] = std::move(p);
            partida.alto[c] = l.altoMinimo(col.fuente) / porMm;
        }
        if (!partidaUsada) {
            if (y + d_.altoFila > cuerpo + kHolgura && !paginas.last().tramos.isEmpty()) {
                nueva();
            }
            paginas.last().tramos.append(Tramo{fila, true, d_.altoFila, {}, {}});
            y += d_.altoFila;
            continue;
        }
        QVector<int> desde(columnas, 0), quedan(columnas, 0);
        for (int c = 0; c < columnas; ++c) {
            quedan[c] = int(partida.lineas[c].size());
        }
        for (bool primero = true;; primero = false) {
            double resto = primero ? d_.altoFila : 0;
            for (int c = 0; c < columnas; ++c) {
                resto = std::max(resto, quedan[c] * partida.alto[c]);
            }
            const bool vacia = paginas.last().tramos.isEmpty();
            if (y + resto <= cuerpo + kHolgura) {
                paginas.last().tramos.append(Tramo{fila, primero, resto, desde, quedan});
                y += resto;
                break;
            }
            // The whole row on the next page, when a page can hold it.
            if (!vacia && (resto <= cuerpo + kHolgura || cuerpo - y < d_.altoFila)) {
                nueva();
                continue;
            }
            // Taller than a page: as many lines as fit here, the rest on the next.
            Tramo t{fila, primero, 0, desde, QVector<int>(columnas, 0)};
            const double libre = cuerpo - y;
            for (int c = 0; c < columnas; ++c) {
                const int caben = std::max(1, int(std::floor(libre / partida.alto[c] + kHolgura)));
                t.cuantas[c] = std::min(quedan[c], caben);
                t.alto = std::max(t.alto, t.cuantas[c] * partida.alto[c]);
                desde[c] += t.cuantas[c];
                quedan[c] -= t.cuantas[c];
            }
            if (primero) {
                t.alto = std::max(t.alto, d_.altoFila);
            }
            paginas.last().tramos.append(t);
            nueva();
        }
        partidas.insert(fila, std::move(partida));
    }
    const double totales = altoTotales();
    if (y + totales > cuerpo + kHolgura) {
        // The totals never stand alone on a page: the last row goes with them.
        Pagina& ultima = paginas.last();
        if (ultima.tramos.size() > 1 && ultima.tramos.last().primero &&
            ultima.tramos.last().alto + totales <= cuerpo + kHolgura) {
            const Tramo t = ultima.tramos.takeLast();
            nueva();
            paginas.last().tramos.append(t);
        } else if (!ultima.tramos.isEmpty()) {
            nueva();
        }
    }
    paginas.last().totales = true;
    return paginas;
}

int PintorListado::dibuja(Lienzo& l) const {
    const double alto = l.area().height();
    const double ancho = l.area().width();
    QHash<int, Partida> partidas;
    const QVector<Pagina> paginas = compone(l, partidas);
    ValoresReporte valores = datos_.reporte;
    valores[int(CampoReporte::Paginas)] = QString::number(paginas.size());
    for (int pagina = 1; pagina <= paginas.size(); ++pagina) {
        if (pagina > 1) {
            l.nuevaPagina();
        }
        valores[int(CampoReporte::Pagina)] = QString::number(pagina);
        for (const ElementoReporte& e : d_.encabezado) {
            l.elemento(e, QPointF(0, 0), valores, nullptr);
        }
        double y = d_.altoEncabezado;
        if (d_.altoTitulos > 0) {
            // Headings are never cut either: smaller, or on more lines.
            for (const ColumnaReporte& c : d_.columnas) {
                l.cifra(l.caja(QRectF(c.x, 0, c.ancho, d_.altoTitulos), QPointF(0, y)), c.titulo,
                        d_.fuenteTitulos, c.alineacion);
            }
            y += d_.altoTitulos;
        }
        for (const Tramo& t : paginas[pagina - 1].tramos) {
            const FilaReporte& f = datos_.filas[t.fila];
            const auto partida = partidas.constFind(t.fila);
            const bool partes = partida != partidas.constEnd();
            // A row of several lines stands out as a marked row does.
            if ((f.marcada || partes) && d_.resaltado.isValid()) {
                l.trazador().relleno(l.caja(QRectF(0, 0, ancho, t.alto), QPointF(0, y)),
                                     d_.resaltado);
            }
            for (int c = 0; c < d_.columnas.size(); ++c) {
                const ColumnaReporte& col = d_.columnas[c];
                if (partes && !partida->lineas[c].isEmpty()) {
                    l.lineas(l.caja(QRectF(col.x, 0, col.ancho, t.alto), QPointF(0, y)),
                             partida->lineas[c], t.desde[c], t.desde[c] + t.cuantas[c], col.fuente,
                             col.alineacion);
                    continue;
                }
                if (!t.primero) {
                    continue;
                }
                const QRectF caja = l.caja(QRectF(col.x, 0, col.ancho, d_.altoFila), QPointF(0, y));
                const QString texto = col.plantilla.texto(valores, &f.valores);
                if (col.plantilla.usaCifras()) {
                    l.cifra(caja, texto, col.fuente, col.alineacion);
                } else {
                    l.texto(caja, texto, col.fuente, col.alineacion);
                }
            }
            y += t.alto;
        }
        if (paginas[pagina - 1].totales) {
            for (const ElementoReporte& e : d_.totales) {
                l.elemento(e, QPointF(0, y), valores, nullptr);
            }
        }
        for (const ElementoReporte& e : d_.pie) {
            l.elemento(e, QPointF(0, alto - d_.altoPie), valores, nullptr);
        }
    }
    return int(paginas.size());
}
