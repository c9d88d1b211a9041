#include "cli/ComandosBase.h"

#include "cli/Argumentos.h"
#include "cli/CodigoLote.h"
#include "cli/Comandos.h"
#include "cli/SesionLote.h"
#include "demo/OperacionesBase.h"
#include "runtime/IniciaAplicacion.h"

#include <optional>

int ComandoCrearBase(const QStringList& args, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("crear-base", args, a, out, err)) {
        return *fin;
    }
    QDate hoy;
    if (const auto texto = a.valor("hoy")) {
        hoy = QDate::fromString(texto->trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!hoy.isValid()) {
            err << "crear-base: la fecha de --hoy debe tener la forma AAAA-MM-DD: " << *texto
                << Qt::endl;
            return CodigoLote::Invalido;
        }
    }
    return CreaBaseSqlite(a.posicional, a.bandera("demo"), hoy, out, err);
}

int ComandoResumen(const QStringList& args, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("resumen", args, a, out, err)) {
        return *fin;
    }
    const std::optional<QString> linea = LineaDeLaSuite(a, err);
    if (!linea) {
        return CodigoLote::Invalido;
    }
    return ResumeBase(*linea, out, err);
}

int ComandoInicioLote(const QStringList& args, QTextStream& out, QTextStream& err) {
    Argumentos a;
    if (const auto fin = LeeOAyuda("inicio", args, a, out, err)) {
        return *fin;
    }
    const std::optional<QString> linea = LineaDeLaSuite(a, err);
    if (!linea) {
        return CodigoLote::Invalido;
    }
    return ComandoInicio(linea->isEmpty() ? QStringList() : QStringList{*linea},
                         ModoInicio::SinDialogo, out, err);
}
