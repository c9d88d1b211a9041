#include "reports/CompresorFlujo.h"

#include <libdeflate.h>

CompresorFlujo::CompresorFlujo(int nivel) : c_(libdeflate_alloc_compressor(nivel)) {}

CompresorFlujo::~CompresorFlujo() {
    if (c_) {
        libdeflate_free_compressor(c_);
    }
}

QByteArray CompresorFlujo::comprime(const QByteArray& datos) {
    if (!c_) {
        return QByteArray();
    }
    const size_t cota = libdeflate_zlib_compress_bound(c_, size_t(datos.size()));
    QByteArray r(qsizetype(cota), Qt::Uninitialized);
    const size_t largo =
        libdeflate_zlib_compress(c_, datos.constData(), size_t(datos.size()), r.data(), cota);
    if (largo == 0) {
        return QByteArray();
    }
    r.resize(qsizetype(largo));
    return r;
}
