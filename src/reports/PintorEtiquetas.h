#pragma once

#include <QSizeF>

class Lienzo;
struct DatosReporte;
struct DefinicionReporte;

// A labels report: one label per row, left to right and top to bottom, in
// the grid of the definition (fewer columns or rows when the page is smaller).
// A value that never is cut and takes more lines than its box holds goes on
// in the next labels of the sheet, headed with its row; every label of such a
// row is framed in red.
class PintorEtiquetas {
public:
    PintorEtiquetas(const DefinicionReporte& d, const DatosReporte& datos) : d_(d), datos_(datos) {}
    // Columns and rows that fit on a printable area (mm). Throws FalloKX when
    // not even one label fits.
    QSize grilla(const QSizeF& area) const;
    // Draws every label; returns the number of pages.
    int dibuja(Lienzo& l) const;

private:
    // Lays every label out on `l`, the page count given for {Paginas}; returns
    // the number of pages.
    int coloca(Lienzo& l, int paginas) const;
    const DefinicionReporte& d_;
    const DatosReporte& datos_;
};
