#pragma once

#include "utility_library/ErrorKX.h"

#include <QString>
#include <exception>
#include <optional>

// The steps of one write that, as the suite's writers do, go on after a
// failure without a word to the operator (a setting, the AUX_ERR row). A
// failed step may leave the write undone, so the first failure goes to
// KXERR.LOG when the write ends: whoever looks after the installation learns
// that something was not saved.
class EscrituraSinAviso {
public:
    explicit EscrituraSinAviso(QString rutina) : rutina_(std::move(rutina)) {}
    EscrituraSinAviso(const EscrituraSinAviso&) = delete;
    EscrituraSinAviso& operator=(const EscrituraSinAviso&) = delete;
    // Logs the first failure, if any.
    ~EscrituraSinAviso();

    template <typename F> void paso(F&& f) noexcept {
        try {
            f();
        } catch (const FalloKX& e) {
            anota(e.error());
        } catch (const std::exception& e) {
            anota(ErrorKX{-1, QString::fromLocal8Bit(e.what()), QString()});
        } catch (...) {
            anota(ErrorKX{-1, QStringLiteral("Error desconocido"), QString()});
        }
    }

private:
    void anota(const ErrorKX& e) noexcept;

    QString rutina_;
    std::optional<ErrorKX> primera_;
};
