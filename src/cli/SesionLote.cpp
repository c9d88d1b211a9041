#include "cli/SesionLote.h"

#include "cli/CodigoLote.h"
#include "generator/LoteNovedades.h"
#include "generator_sql/ParametrosConfigurados.h"
#include "generator_sql/RepositorioLoteSql.h"
#include "progress/Dll_Display.h"
#include "runtime/IniciaAplicacion.h"
#include "utility_library/Reloj.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
// A run between midnight and noon prepares the previous evening's batch:
// the stores are open on the day that batch was for.
const QTime kCortePorDefecto(12, 0);

QString primeraLinea(QIODevice& d) {
    while (!d.atEnd()) {
        const QString l = QString::fromUtf8(d.readLine()).trimmed();
        if (!l.isEmpty()) {
            return l;
        }
    }
    return {};
}
} // namespace

std::optional<QString> LineaDeLaSuite(const Argumentos& a, QTextStream& err) {
    const auto archivo = a.valor("linea-archivo");
    if (!archivo) {
        return a.posicional;
    }
    QString linea;
    if (*archivo == QLatin1String("-")) {
        QFile entrada;
        if (!entrada.open(stdin, QIODevice::ReadOnly)) {
            err << "No se pudo leer la línea de la suite de la entrada estándar" << Qt::endl;
            return std::nullopt;
        }
        linea = primeraLinea(entrada);
    } else {
        QFile f(*archivo);
        if (!f.open(QIODevice::ReadOnly)) {
            err << "No se pudo leer la línea de la suite de " << *archivo << ": "
                << f.errorString() << Qt::endl;
            return std::nullopt;
        }
        linea = primeraLinea(f);
        if (linea.contains(QLatin1String("@Password"), Qt::CaseInsensitive) &&
            (QFileInfo(f).permissions() & QFileDevice::ReadOther)) {
            err << "Aviso: cualquier usuario del equipo puede leer " << *archivo
                << ", que trae la contraseña de la base (chmod o-r " << *archivo << ")"
                << Qt::endl;
        }
    }
    if (linea.isEmpty()) {
        err << "--linea-archivo " << *archivo << " no trae la línea de la suite" << Qt::endl;
        return std::nullopt;
    }
    return linea;
}

int IniciaSinDialogo(const QString& linea, QTextStream& err) {
    const int r = IniciaAplicacion(linea, ModoInicio::SinDialogo);
    if (r != CodigoInicio::Correcto) {
        err << MensajeInicio() << Qt::endl;
        return r == CodigoInicio::DatosIncompletos ? CodigoLote::Invalido : CodigoLote::Abandonado;
    }
    return CodigoLote::Generado;
}

std::optional<QTime> LeeCorte(const Argumentos& a, QTextStream& err) {
    const auto texto = a.valor("corte");
    if (!texto) {
        return kCortePorDefecto;
    }
    const QTime t = QTime::fromString(texto->trimmed(), QStringLiteral("H:mm"));
    if (!t.isValid()) {
        err << "--corte debe ser una hora HH:MM entre 00:00 y 23:59: " << *texto << Qt::endl;
        return std::nullopt;
    }
    return t;
}

SesionLote::SesionLote(QTextStream& err) : err_(err), operador_(err), previo_(&operador()) {
    fijaOperador(&operador_);
}

SesionLote::~SesionLote() {
    lote_.reset();
    repositorio_.reset();
    fijaOperador(previo_);
    if (fijoDia_) {
        Reloj::fijaHoy(QDate());
    }
    if (fijoEspera_) {
        FijaTiempoDeEspera(0);
    }
}

bool SesionLote::fijaDia(const Argumentos& a, bool conCorte) {
    if (const auto hoy = a.valor("hoy")) {
        if (conCorte && a.valor("corte")) {
            err_ << "--corte no se usa con --hoy: el día ya está fijado" << Qt::endl;
            return false;
        }
        const QDate d = QDate::fromString(hoy->trimmed(), Qt::ISODate);
        if (!d.isValid()) {
            err_ << "--hoy debe ser una fecha AAAA-MM-DD: " << *hoy << Qt::endl;
            return false;
        }
        Reloj::fijaHoy(d);
        fijoDia_ = true;
        if (conCorte) {
            err_ << "Día de trabajo: " << d.toString(Qt::ISODate) << " (--hoy)" << Qt::endl;
        }
        return true;
    }
    if (!conCorte) {
        return true;
    }
    const std::optional<QTime> corte = LeeCorte(a, err_);
    if (!corte) {
        return false;
    }
    const QDateTime ahora = Reloj::ahora();
    const QDate dia = Reloj::diaDeTrabajo(ahora, *corte);
    Reloj::fijaHoy(dia);
    fijoDia_ = true;
    err_ << "Día de trabajo: " << dia.toString(Qt::ISODate);
    if (dia != ahora.date()) {
        err_ << " (la corrida empezó el " << ahora.date().toString(Qt::ISODate) << " a las "
             << ahora.time().toString(QStringLiteral("HH:mm")) << ", antes del corte de las "
             << corte->toString(QStringLiteral("HH:mm")) << ": es el lote de esa noche)";
    }
    err_ << Qt::endl;
    return true;
}

bool SesionLote::fijaEspera(const Argumentos& a) {
    const auto v = a.valor("espera");
    if (!v) {
        return true;
    }
    bool ok = false;
    const int n = v->trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 86400) {
        err_ << "--espera debe ser un número de segundos entre 1 y 86400: " << *v << Qt::endl;
        return false;
    }
    // For the start-up that follows (its own writes wait as long), and for
    // no later command of this process.
    FijaTiempoDeEspera(n);
    fijoEspera_ = true;
    return true;
}

int SesionLote::abre(const Argumentos& a) {
    const std::optional<QString> linea = LineaDeLaSuite(a, err_);
    if (!linea) {
        return CodigoLote::Invalido;
    }
    if (const int r = IniciaSinDialogo(*linea, err_); r != CodigoLote::Generado) {
        return r;
    }
    repositorio_ = RepositorioDeLaSesion();
    lote_ = std::make_unique<LoteNovedades>(estado_, *repositorio_, Dll_Display::instancia(),
                                            &ParametrosConfigurados);
    // A batch an earlier run committed and never published goes out first:
    // its files and copies are then where its records say.
    for (const QString& aviso : lote_->PublicaPendientes()) {
        err_ << aviso << Qt::endl;
    }
    lote_->Reinicia();
    return CodigoLote::Generado;
}
