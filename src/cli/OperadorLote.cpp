#include "cli/OperadorLote.h"

#include <QRegularExpression>

namespace {
// What a box says, without the question it asks: nobody is there to answer
// it, and a run's log must not read as if someone had been asked.
QString sinPreguntas(const QString& texto) {
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    QStringList quedan;
    for (const QString& linea : texto.split(saltos)) {
        const QString l = linea.trimmed();
        if (l.isEmpty() || l.startsWith(QStringLiteral("¿")) || l.endsWith(QLatin1Char('?')) ||
            l.startsWith(QLatin1String("- Desea"))) {
            continue;
        }
        quedan << l;
    }
    return quedan.join(QLatin1Char(' '));
}
} // namespace

int OperadorLote::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    const QString limpio = sinPreguntas(texto);
    if (!limpio.isEmpty()) {
        err_ << titulo.trimmed() << ": " << limpio << Qt::endl;
    }
    const int botones = estilo & 7;
    if (botones == AbortarReintentarIgnorar || botones == ReintentarCancelar) {
        huboFallo_ = true;
    }
    return RespuestaSegura(estilo);
}

int OperadorLote::Pregunta(Operador::IdPregunta cual, const QString& texto, int estilo,
                           const QString& titulo) {
    if (cual == IdPregunta::Alertas) {
        return aceptaAlertas_ ? Si : No;
    }
    const int segura = MsgBox(texto, estilo, titulo);
    // The suite writes such records too: without --estricto the run goes on,
    // the findings already on the error stream, and ends with its own code.
    if (cual == IdPregunta::FueraDeFormato) {
        fueraDeFormato_ = !estricto_;
        return estricto_ ? No : Si;
    }
    if ((cual == IdPregunta::Regenerar && aceptaRegenerar_) ||
        (cual == IdPregunta::Testigo && aceptaTestigo_) ||
        (cual == IdPregunta::CodigoUsado && aceptaOtroCodigo_)) {
        return Si;
    }
    return segura;
}

bool OperadorLote::InputBox(const QString& texto, const QString& titulo, QString&) {
    MsgBox(texto, SoloAceptar, titulo);
    return false;
}
