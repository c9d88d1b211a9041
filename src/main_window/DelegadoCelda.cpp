#include "main_window/DelegadoCelda.h"

#include <QPainter>

namespace {
constexpr int kMargen = 3;
} // namespace

void DelegadoCelda::paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const {
    const bool elegida = opcion.state & QStyle::State_Selected;
    if (elegida) {
        pintor->fillRect(opcion.rect, opcion.palette.brush(QPalette::Highlight));
    }
    pintor->setPen(opcion.palette.color(elegida ? QPalette::HighlightedText : QPalette::Text));
    pintor->setFont(opcion.font);
    const QRect caja = opcion.rect.adjusted(kMargen, 0, -kMargen, 0);
    QString texto = indice.data(Qt::DisplayRole).toString();
    const QFontMetrics medidas(opcion.font);
    if (!Cabe(medidas, texto, opcion.rect.width())) {
        texto = medidas.elidedText(texto, Qt::ElideRight, caja.width());
    }
    pintor->drawText(caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
}

bool DelegadoCelda::Cabe(const QFontMetrics& medidas, const QString& texto, int ancho) {
    // Blanks that pad a cell to its width hide nothing.
    qsizetype largo = texto.size();
    while (largo > 0 && texto.at(largo - 1) == QLatin1Char(' ')) {
        --largo;
    }
    return medidas.horizontalAdvance(texto.left(largo)) <= ancho - 2 * kMargen;
}
