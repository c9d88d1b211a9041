#pragma once

#include <QString>

// The exit codes of every tarvelo-lote command, and what each means: the
// help, the manual page and the nightly runner's journal lines say the same.
namespace CodigoLote {
enum : int {
    Generado = 0,       // generated, written or printed
    SinNovedades = 1,   // nothing to send
    Invalido = 2,       // bad arguments or invalid input; nothing ran
    Abandonado = 3,     // a failure abandoned the operation
    ConAlertas = 4,     // prices alerted and --acepta-alertas was not given; nothing written
    FueraDeFormato = 5, // generated and published, with records outside the fixed layout
};
// verificar: the batch's files differ from what was recorded.
constexpr int Difiere = 1;
} // namespace CodigoLote

// The paragraph of the exit codes, as the help prints it.
QString CodigosDeSalidaLote();
