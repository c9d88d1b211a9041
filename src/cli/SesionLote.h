#pragma once

#include "cli/Argumentos.h"
#include "cli/OperadorLote.h"
#include "generator/EstadoLote.h"

#include <QTextStream>
#include <memory>
#include <optional>

class LoteNovedades;
class RepositorioLote;
class Operador;

// The suite's line of a command: its argument, or the first line with text
// of the file named by --linea-archivo ("-": standard input). None (after
// saying why) when it cannot be read.
std::optional<QString> LineaDeLaSuite(const Argumentos& a, QTextStream& err);

// Start-up with nobody to ask: missing connection data is an error. The
// command's exit code (CodigoLote::Generado when it started).
int IniciaSinDialogo(const QString& linea, QTextStream& err);

// What every command that works on batches does before its own work, once:
// its operator, the working day (--hoy, or the evening a run after midnight
// stands for), the wait for another generation (--espera), start-up, the
// repository and the batch core, and the publication of a batch an earlier
// run committed and never published. Whatever it changed in the program-wide
// seams is put back when it goes.
class SesionLote {
public:
    explicit SesionLote(QTextStream& err);
    ~SesionLote();
    SesionLote(const SesionLote&) = delete;
    SesionLote& operator=(const SesionLote&) = delete;

    OperadorLote& op() { return operador_; }
    // --hoy, else (when `conCorte`) the working day by --corte; says on the
    // error stream which day it took. False (told) when a value is wrong.
    bool fijaDia(const Argumentos& a, bool conCorte);
    // --espera; false (told) when it is no whole number from 1 to 86400.
    bool fijaEspera(const Argumentos& a);
    // The line, start-up, repository, core, pending publications. The exit
    // code: CodigoLote::Generado when the session is open.
    int abre(const Argumentos& a);
    LoteNovedades& lote() { return *lote_; }

private:
    QTextStream& err_;
    OperadorLote operador_;
    Operador* previo_;
    bool fijoDia_ = false;
    bool fijoEspera_ = false;
    EstadoLote estado_;
    std::unique_ptr<RepositorioLote> repositorio_;
    std::unique_ptr<LoteNovedades> lote_;
};

// "HH:MM" of --corte; null (told) when it is no time of day.
std::optional<QTime> LeeCorte(const Argumentos& a, QTextStream& err);
