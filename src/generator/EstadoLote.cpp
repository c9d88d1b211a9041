#include "generator/EstadoLote.h"

#include "generator/FilaNovedad.h"

int EstadoLote::FilasCargadas() const {
    int n = 0;
    for (int f = 1; f < grilla.Rows(); ++f) {
        n += FilaNovedad::EnBlanco(grilla, f) ? 0 : 1;
    }
    return n;
}
