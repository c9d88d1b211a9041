#include "reports/Lienzo.h"

#include "reports/CodigoBarras.h"
#include "reports/Trazador.h"
#include "utility_library/ErrorKX.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>

Lienzo::Lienzo(Trazador& t, const QPaintDevice& medidas, const QSizeF& areaMm,
               const DefinicionReporte& d)
    : t_(t), medidas_(medidas), d_(d), area_(areaMm) {
    porMmX_ = medidas.logicalDpiX() / 25.4;
    porMmY_ = medidas.logicalDpiY() / 25.4;
}

QRectF Lienzo::caja(const QRectF& mm, const QPointF& origenMm) const {
    return QRectF(x(origenMm.x() + mm.x()), y(origenMm.y() + mm.y()), x(mm.width()),
                  y(mm.height()));
}

Lienzo::Fuente& Lienzo::datosFuente(const QString& nombre) {
    auto it = fuentes_.find(nombre);
    if (it == fuentes_.end()) {
        // Point sizes follow the device's resolution, so the same font
        // measures alike on a PDF and on a printer. Hinted glyphs advance by
        // whole device dots: at printer resolution the difference cannot be
        // seen, and every position the PDF writes is a short whole number
        // instead of nine digits.
        QFont f(d_.fuente(nombre), &medidas_);
        f.setHintingPreference(QFont::PreferFullHinting);
        it = fuentes_.emplace(nombre, Fuente{f, QFontMetricsF(f, &medidas_), LineaGlifos(f)}).first;
    }
    return it->second;
}

Lienzo::Fuente& Lienzo::datosFuente(const QString& nombre, double puntos) {
    const QString clave = nombre + QLatin1Char('\n') + QString::number(puntos);
    auto it = fuentes_.find(clave);
    if (it == fuentes_.end()) {
        QFont f(d_.fuente(nombre), &medidas_);
        f.setPointSizeF(puntos);
        f.setHintingPreference(QFont::PreferFullHinting);
        it = fuentes_.emplace(clave, Fuente{f, QFontMetricsF(f, &medidas_), LineaGlifos(f)}).first;
    }
    return it->second;
}

namespace {
// Below this a figure cannot be read on a shelf or a page: a value wider
// than its box at this size goes on more lines instead of a smaller size.
constexpr double kPuntosMinimos = 3;
constexpr double kFraccionMinima = 0.3;

double puntosMinimos(double puntos) {
    return std::max(kPuntosMinimos, puntos * kFraccionMinima);
}
} // namespace

Lienzo::Fuente* Lienzo::reducida(const QString& nombre, const QString& t, double ancho,
                                 bool& glifos, double& medido) {
    Fuente& propia = datosFuente(nombre);
    const double puntos = propia.fuente.pointSizeF();
    const double minimo = puntosMinimos(puntos);
    // Quarter points: a few sizes per font, each embedded once.
    double factor = medido > 0 ? ancho / medido : 1;
    for (int intento = 0; intento < 40; ++intento) {
        const double tamano = std::floor(puntos * factor * 4) / 4;
        if (tamano < minimo || puntos <= 0) {
            break;
        }
        Fuente& f = datosFuente(nombre, tamano);
        glifos = f.glifos.prepara(t);
        medido = glifos ? f.glifos.ancho() : f.medidas.horizontalAdvance(t);
        if (medido <= ancho) {
            return &f;
        }
        factor = std::min(factor * 0.97, (tamano - 0.25) / puntos);
    }
    return nullptr;
}

Lienzo::Fuente& Lienzo::minima(const QString& nombre) {
    return datosFuente(nombre, puntosMinimos(datosFuente(nombre).fuente.pointSizeF()));
}

double Lienzo::altoMinimo(const QString& nombre) {
    return minima(nombre).medidas.height();
}

QStringList Lienzo::partes(const QString& t, const QString& nombre, double ancho) {
    if (t.isEmpty()) {
        return {};
    }
    Fuente& chica = minima(nombre);
    // Most values are far narrower than their box: no glyph is set for them.
    if (t.size() * chica.medidas.maxWidth() <= ancho) {
        return {};
    }
    Fuente& f = datosFuente(nombre);
    bool glifos = f.glifos.prepara(t);
    double medido = glifos ? f.glifos.ancho() : f.medidas.horizontalAdvance(t);
    if (medido <= ancho || reducida(nombre, t, ancho, glifos, medido)) {
        return {};
    }
    // Whole characters per line, as many as fit; a blank where the line
    // breaks is kept on the line it ends, so the value reads back whole.
    QStringList lineas;
    qsizetype inicio = 0;
    while (inicio < t.size()) {
        qsizetype fin = inicio + 1;
        while (fin < t.size()) {
            const QString prueba = t.mid(inicio, fin + 1 - inicio);
            const double a = chica.glifos.prepara(prueba) ? chica.glifos.ancho()
                                                          : chica.medidas.horizontalAdvance(prueba);
            if (a > ancho) {
                break;
            }
            ++fin;
        }
        lineas << t.mid(inicio, fin - inicio);
        inicio = fin;
    }
    return lineas;
}

void Lienzo::lineas(const QRectF& c, const QStringList& partes, int desde, int hasta,
                    const QString& nombre, Qt::Alignment alineacion) {
    Fuente& f = minima(nombre);
    const double alto = f.medidas.height();
    const Qt::Alignment horizontal = (alineacion & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    for (int i = std::max(0, desde); i < hasta && i < partes.size(); ++i) {
        const QString& t = partes[i];
        const bool glifos = f.glifos.prepara(t);
        const double ancho = glifos ? f.glifos.ancho() : f.medidas.horizontalAdvance(t);
        dibujaLinea(QRectF(c.left(), c.top() + (i - desde) * alto, c.width(), alto), t, horizontal,
                    ancho, glifos, f);
    }
}

void Lienzo::cifraEnCaja(const QRectF& c, const QString& t, const QString& nombre,
                         Qt::Alignment alineacion, QVector<Sobrante>* sobrante) {
    const QStringList p = partes(t, nombre, c.width());
    if (p.isEmpty()) {
        linea(c, t, nombre, alineacion, Exceso::Reduce);
        return;
    }
    if (!sobrante) {
        lineas(c, p, 0, int(p.size()), nombre, alineacion);
        return;
    }
    const int caben = std::max(1, int(std::floor(c.height() / altoMinimo(nombre) + 1e-6)));
    lineas(c, p, 0, caben, nombre, alineacion);
    if (caben < p.size()) {
        sobrante->append({nombre, alineacion, p.mid(caben)});
    }
}

const QFont& Lienzo::fuente(const QString& nombre) {
    return datosFuente(nombre).fuente;
}

void Lienzo::texto(const QRectF& c, const QString& t, const QString& nombreFuente,
                   Qt::Alignment alineacion, bool ajuste) {
    linea(c, t, nombreFuente, alineacion, ajuste ? Exceso::Parrafo : Exceso::Recorta);
}

void Lienzo::cifra(const QRectF& c, const QString& t, const QString& nombreFuente,
                   Qt::Alignment alineacion) {
    cifraEnCaja(c, t, nombreFuente, alineacion, nullptr);
}

void Lienzo::linea(const QRectF& c, const QString& t, const QString& nombreFuente,
                   Qt::Alignment alineacion, Exceso exceso) {
    if (t.isEmpty()) {
        return;
    }
    Fuente& f = datosFuente(nombreFuente);
    const QFontMetricsF& m = f.medidas;
    // Plain text is set as glyphs once, measured and drawn from the same
    // glyphs; the rest goes through the full layout.
    bool glifos = f.glifos.prepara(t);
    double ancho = glifos ? f.glifos.ancho() : m.horizontalAdvance(t);
    if (exceso == Exceso::Parrafo && ancho > c.width()) {
        t_.parrafo(c, alineacion, t, f.fuente, f.glifos, Qt::black);
        return;
    }
    // One line placed by hand: the rectangle form lays every text out as a
    // paragraph, which costs more than the rest of the page.
    if (exceso == Exceso::Reduce && ancho > c.width()) {
        if (Fuente* r = reducida(nombreFuente, t, c.width(), glifos, ancho)) {
            dibujaLinea(c, t, alineacion, ancho, glifos, *r);
        } else {
            const QStringList p = partes(t, nombreFuente, c.width());
            lineas(c, p, 0, int(p.size()), nombreFuente, alineacion);
        }
        return;
    }
    if (exceso == Exceso::Recorta && ancho > c.width()) {
        const QString corta = m.elidedText(t, Qt::ElideRight, c.width());
        glifos = f.glifos.prepara(corta);
        ancho = glifos ? f.glifos.ancho() : m.horizontalAdvance(corta);
        dibujaLinea(c, corta, alineacion, ancho, glifos, f);
        return;
    }
    dibujaLinea(c, t, alineacion, ancho, glifos, f);
}

void Lienzo::dibujaLinea(const QRectF& c, const QString& t, Qt::Alignment alineacion, double ancho,
                         bool glifos, Fuente& f) {
    const QFontMetricsF& m = f.medidas;
    double x = c.left();
    if (alineacion & Qt::AlignRight) {
        x = c.right() - ancho;
    } else if (alineacion & Qt::AlignHCenter) {
        x = c.left() + (c.width() - ancho) / 2;
    }
    const double y = (alineacion & Qt::AlignTop)
                         ? c.top() + m.ascent()
                         : c.top() + (c.height() - m.height()) / 2 + m.ascent();
    // Whole device dots, like the hinted advances of the glyphs after it.
    const QPointF base(std::round(x), std::round(y));
    if (glifos) {
        t_.glifos(f.glifos, t, base, Qt::black);
    } else {
        t_.texto(base, t, f.fuente, Qt::black);
    }
}

void Lienzo::nuevaPagina() {
    t_.nuevaPagina();
}

void Lienzo::termina() {
    t_.termina();
}

void Lienzo::elemento(const ElementoReporte& e, const QPointF& o, const ValoresReporte& reporte,
                      const ValoresFila* fila, QVector<Sobrante>* sobrante) {
    switch (e.tipo) {
    case ElementoReporte::Tipo::Linea:
        t_.linea(QPointF(x(o.x() + e.caja.left()), y(o.y() + e.caja.top())),
                 QPointF(x(o.x() + e.caja.right()), y(o.y() + e.caja.bottom())),
                 std::max(1.0, x(e.grosor)), Qt::black);
        return;
    case ElementoReporte::Tipo::Texto:
        if (!e.ajuste && e.plantilla.usaCifras()) {
            cifraEnCaja(caja(e.caja, o), e.plantilla.texto(reporte, fila), e.fuente, e.alineacion,
                        sobrante);
        } else {
            texto(caja(e.caja, o), e.plantilla.texto(reporte, fila), e.fuente, e.alineacion,
                  e.ajuste);
        }
        return;
    case ElementoReporte::Tipo::Barras: {
        const QString t = e.plantilla.texto(reporte, fila);
        const QRectF c = caja(e.caja, o);
        try {
            const double altoTexto =
                e.fuente.isEmpty() ? 0 : datosFuente(e.fuente).medidas.height();
            const QRectF debajo = CodigoBarras::dibuja(t_, c, t, x(0.5), altoTexto);
            if (!debajo.isEmpty()) {
                // The whole code under its bars: smaller, or on more lines,
                // when it is wider than they are.
                cifraEnCaja(debajo, t.trimmed(), e.fuente, Qt::AlignHCenter | Qt::AlignTop,
                            sobrante);
            }
        } catch (const FalloKX&) {
            const QString aviso = QStringLiteral("CÓDIGO NO IMPRIMIBLE: ") + t.trimmed();
            if (partes(aviso, e.fuente, c.width()).isEmpty()) {
                texto(c, aviso, e.fuente, Qt::AlignCenter, true);
            } else {
                cifraEnCaja(c, aviso, e.fuente, Qt::AlignHCenter | Qt::AlignTop, sobrante);
            }
        }
        return;
    }
    }
}
