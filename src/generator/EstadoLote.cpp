#include "generator/EstadoLote.h"

int EstadoLote::FilasCargadas() const {
    int n = 0;
    for (int f = 1; f <= filas.Cantidad(); ++f) {
        n += filas.EnBlanco(f) ? 0 : 1;
    }
    return n;
}
