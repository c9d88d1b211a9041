#include "generator/CabeceraLote.h"

#include "generator/ReglasLote.h"
#include "utility_library/QlUtil.h"

QString CabeceraLote::codigoListaDeLote() const {
    return QlUtil::FormateaCodigo(codigoLista(), ReglasLote::kLargoLista);
}
