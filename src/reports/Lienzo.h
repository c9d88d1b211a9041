#pragma once

#include "reports/DefinicionReporte.h"
#include "reports/LineaGlifos.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <QStringList>
#include <QVector>
#include <map>

class QPaintDevice;
class Trazador;

// A page being painted: millimetres of the definition turned into device
// units, fonts resolved once for the device, and the drawing of one element
// on the surface the pages go to.
class Lienzo {
public:
    // `medidas` is the device fonts are measured for; `areaMm` the page's
    // printable area.
    Lienzo(Trazador& t, const QPaintDevice& medidas, const QSizeF& areaMm,
           const DefinicionReporte& d);

    Trazador& trazador() { return t_; }
    // The device fonts are measured for.
    const QPaintDevice& medidas() const { return medidas_; }
    // Ends the page and starts another.
    void nuevaPagina();
    // Ends the last page.
    void termina();
    // The printable area of the page, millimetres.
    QSizeF area() const { return area_; }
    double x(double mm) const { return mm * porMmX_; }
    double y(double mm) const { return mm * porMmY_; }
    QRectF caja(const QRectF& mm, const QPointF& origenMm) const;
    const QFont& fuente(const QString& nombre);

    void texto(const QRectF& caja, const QString& texto, const QString& fuente,
               Qt::Alignment alineacion, bool ajuste = false);
    // A text that is never cut (an amount, a code): wider than its box, it
    // is set in a smaller size of its font; wider than the box even at the
    // smallest readable size, it goes whole on as many lines of that size as
    // it takes, the first at the top of the box and the rest below it (the
    // caller makes room for them: see partes()).
    void cifra(const QRectF& caja, const QString& texto, const QString& fuente,
               Qt::Alignment alineacion);
    // The lines at the smallest size of `fuente` that `texto` takes in a box
    // `ancho` device units wide; empty when one line holds it at some size.
    QStringList partes(const QString& texto, const QString& fuente, double ancho);
    // The height of one of those lines, device units.
    double altoMinimo(const QString& fuente);
    // Lines [desde, hasta) of `partes`, the first at the top of `caja`.
    void lineas(const QRectF& caja, const QStringList& partes, int desde, int hasta,
                const QString& fuente, Qt::Alignment alineacion);

    // Lines of a value that did not fit in its element's box, to be printed
    // elsewhere (a label's next cell).
    struct Sobrante {
        QString fuente;
        Qt::Alignment alineacion;
        QStringList lineas;
    };
    // One element of a band whose top-left corner is at `origenMm`. Bar codes
    // zint cannot draw leave a visible notice in their place. A value that
    // takes more lines than its box holds puts the rest in `sobrante` when
    // given, else below the box.
    void elemento(const ElementoReporte& e, const QPointF& origenMm, const ValoresReporte& reporte,
                  const ValoresFila* fila, QVector<Sobrante>* sobrante = nullptr);

private:
    Trazador& t_;
    const QPaintDevice& medidas_;
    const DefinicionReporte& d_;
    QSizeF area_;
    double porMmX_ = 1, porMmY_ = 1;
    struct Fuente {
        QFont fuente;
        QFontMetricsF medidas;
        LineaGlifos glifos;
    };
    // What a line wider than its box does: cut with an ellipsis, wrap as a
    // paragraph, or take a smaller size (and more lines at the smallest).
    enum class Exceso { Recorta, Parrafo, Reduce };
    // A map keeps its entries in place: a surface may keep pointing at them.
    std::map<QString, Fuente> fuentes_;
    Fuente& datosFuente(const QString& nombre);
    // The font `nombre` at `puntos` points.
    Fuente& datosFuente(const QString& nombre, double puntos);
    // `t` set in the largest size of `nombre` that fits `ancho` (device
    // units), with its glyphs prepared when `glifos`; null when not even the
    // smallest readable size does.
    Fuente* reducida(const QString& nombre, const QString& t, double ancho, bool& glifos,
                     double& medido);
    // The smallest readable size of `nombre`.
    Fuente& minima(const QString& nombre);
    // A never-cut value in its box: the lines that fit there are drawn, the
    // rest go to `sobrante` (or below the box when null).
    void cifraEnCaja(const QRectF& caja, const QString& texto, const QString& fuente,
                     Qt::Alignment alineacion, QVector<Sobrante>* sobrante);
    void linea(const QRectF& caja, const QString& texto, const QString& fuente,
               Qt::Alignment alineacion, Exceso exceso);
    void dibujaLinea(const QRectF& caja, const QString& texto, Qt::Alignment alineacion,
                     double ancho, bool glifos, Fuente& f);
};
