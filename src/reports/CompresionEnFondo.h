#pragma once

#include "reports/CompresorFlujo.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Compresses streams on a thread of its own while the caller goes on (a
// page's content while the next page is drawn). One thread takes them in
// the order they were handed in, so what comes back, in that order, does
// not depend on how the two threads met: the same pages give the same bytes.
class CompresionEnFondo {
public:
    struct Flujo {
        QByteArray datos;
        QByteArray comprimido; // null: could not be compressed
    };

    explicit CompresionEnFondo(int nivel);
    // Waits for the stream being compressed, drops the ones not started.
    ~CompresionEnFondo();
    CompresionEnFondo(const CompresionEnFondo&) = delete;
    CompresionEnFondo& operator=(const CompresionEnFondo&) = delete;

    void entrega(QByteArray datos);
    // The oldest stream handed in and not taken back yet, once compressed.
    // Only with pendientes() > 0.
    Flujo recoge();
    int pendientes() const { return pendientes_; }

private:
    void trabaja();

    CompresorFlujo compresor_;
    std::mutex m_;
    std::condition_variable cambio_;
    std::deque<QByteArray> porComprimir_;
    std::deque<Flujo> comprimidos_;
    bool fin_ = false;
    int pendientes_ = 0; // the caller's count only
    std::thread hilo_;
};
