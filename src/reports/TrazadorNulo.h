#pragma once

#include "reports/Trazador.h"

// A surface that draws nothing: a report laid out on it once tells how many
// pages it takes before any page is drawn.
class TrazadorNulo : public Trazador {
public:
    void glifos(LineaGlifos&, const QString&, const QPointF&, const QColor&) override {}
    void texto(const QPointF&, const QString&, const QFont&, const QColor&) override {}
    void parrafo(const QRectF&, Qt::Alignment, const QString&, const QFont&, LineaGlifos&,
                 const QColor&) override {}
    void linea(const QPointF&, const QPointF&, double, const QColor&) override {}
    void marco(const QRectF&, double, const QColor&) override {}
    void relleno(const QRectF&, const QColor&) override {}
    void rellenos(const QRectF*, int, const QColor&) override {}
    void nuevaPagina() override {}
    void termina() override {}
};
