#pragma once

#include <QFontMetrics>
#include <QStyledItemDelegate>

// Paints a grid cell as plain text on its background: the batch grid shows
// only text, and skipping the style's item machinery keeps every scroll step
// of a long batch well within one frame.
class DelegadoCelda : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
               const QModelIndex& indice) const override;
    // True when `texto` is shown whole in a column `ancho` pixels wide; when
    // not, the cell shows it cut with a "…" at its end.
    static bool Cabe(const QFontMetrics& medidas, const QString& texto, int ancho);
};
