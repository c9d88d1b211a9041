#pragma once

#include <QHash>
#include <QStringList>
#include <QVector>

class Lienzo;
struct DatosReporte;
struct DefinicionReporte;

// A list report: header, column headings and footer on every page, one line
// per row, the totals after the last row. A value that never is cut and does
// not fit its column even at the smallest size takes more lines of its row
// (the row is then marked); a row taller than what is left of a page goes on
// the next, and one taller than a whole page goes on over as many as it takes.
class PintorListado {
public:
    PintorListado(const DefinicionReporte& d, const DatosReporte& datos) : d_(d), datos_(datos) {}
    // Draws every page; returns their number. Throws FalloKX when not even
    // one row fits a page.
    int dibuja(Lienzo& l) const;

private:
    // The part of a row one page shows: the whole row, or for a row of
    // several lines the lines [desde, desde + cuantas) of each column.
    struct Tramo {
        int fila = 0;
        bool primero = true;
        double alto = 0; // mm
        QVector<int> desde, cuantas; // per column; empty for a row of one line
    };
    struct Pagina {
        QVector<Tramo> tramos;
        bool totales = false;
    };
    // A row whose values take more than one line: each column's lines
    // (empty for a column of one line) and their height, in mm.
    struct Partida {
        QVector<QStringList> lineas;
        QVector<double> alto;
    };
    QVector<Pagina> compone(Lienzo& l, QHash<int, Partida>& partidas) const;
    double altoTotales() const;
    // Rows a page's body holds at one line each; throws FalloKX when none.
    int filasPorPagina(double altoArea) const;

    const DefinicionReporte& d_;
    const DatosReporte& datos_;
};
