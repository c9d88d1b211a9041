#include "generator/FormatoSalida.h"

QByteArray FormatoSalida::Linea(const FilasLote& filas, int fila) {
    const std::optional<QString> registro = Registro(filas, fila);
    if (!registro) {
        return QByteArray();
    }
    QByteArray linea = Codifica(*registro);
    linea.append("\r\n", 2);
    return linea;
}
