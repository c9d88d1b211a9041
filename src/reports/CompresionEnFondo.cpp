#include "reports/CompresionEnFondo.h"

CompresionEnFondo::CompresionEnFondo(int nivel) : compresor_(nivel), hilo_([this] { trabaja(); }) {}

CompresionEnFondo::~CompresionEnFondo() {
    {
        const std::lock_guard<std::mutex> l(m_);
        fin_ = true;
    }
    cambio_.notify_all();
    hilo_.join();
}

void CompresionEnFondo::entrega(QByteArray datos) {
    {
        const std::lock_guard<std::mutex> l(m_);
        porComprimir_.push_back(std::move(datos));
    }
    ++pendientes_;
    cambio_.notify_all();
}

CompresionEnFondo::Flujo CompresionEnFondo::recoge() {
    std::unique_lock<std::mutex> l(m_);
    cambio_.wait(l, [this] { return !comprimidos_.empty(); });
    Flujo r = std::move(comprimidos_.front());
    comprimidos_.pop_front();
    --pendientes_;
    return r;
}

void CompresionEnFondo::trabaja() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cambio_.wait(l, [this] { return fin_ || !porComprimir_.empty(); });
        if (fin_) {
            return;
        }
        Flujo f{std::move(porComprimir_.front()), QByteArray()};
        porComprimir_.pop_front();
        l.unlock();
        try {
            f.comprimido = compresor_.comprime(f.datos);
        } catch (...) {
            f.comprimido = QByteArray(); // no memory for it: written as it is
        }
        l.lock();
        comprimidos_.push_back(std::move(f));
        cambio_.notify_all();
    }
}
