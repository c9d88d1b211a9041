#pragma once

#include <QByteArray>

struct libdeflate_compressor;

// Deflates a PDF stream's bytes (zlib format, as /FlateDecode reads them)
// with libdeflate at one level. Not to be shared between threads: each
// thread that compresses holds its own.
class CompresorFlujo {
public:
    // libdeflate's levels: 1 (fastest) to 12 (smallest).
    explicit CompresorFlujo(int nivel);
    ~CompresorFlujo();
    CompresorFlujo(const CompresorFlujo&) = delete;
    CompresorFlujo& operator=(const CompresorFlujo&) = delete;

    // The compressed bytes; null when they could not be made (the stream
    // is then written as it is).
    QByteArray comprime(const QByteArray& datos);

private:
    libdeflate_compressor* c_;
};
