#include "cli/DefinicionComando.h"

namespace {
constexpr int kAncho = 79;
constexpr int kSangriaOpcion = 24;
const QString kPrograma = QStringLiteral("tarvelo-lote ");

// `texto` in lines of at most kAncho characters, each begun by `sangria`
// blanks, except the first, which goes after `primera` (itself already
// written at that indentation or less).
QString parte(const QString& primera, const QString& texto, int sangria) {
    QString salida = primera;
    QString linea = primera;
    const QStringList palabras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool alComienzo = linea.size() <= sangria;
    if (alComienzo) {
        linea = linea.leftJustified(sangria);
        salida = linea;
    }
    for (const QString& p : palabras) {
        if (!alComienzo && linea.size() + 1 + p.size() > kAncho) {
            salida += QLatin1Char('\n');
            linea = QString(sangria, QLatin1Char(' '));
            salida += linea;
            alComienzo = true;
        }
        if (!alComienzo) {
            linea += QLatin1Char(' ');
            salida += QLatin1Char(' ');
        }
        linea += p;
        salida += p;
        alComienzo = false;
    }
    return salida + QLatin1Char('\n');
}

QString textoOpcion(const OpcionComando& o) {
    QString t = QStringLiteral("--") + o.nombre;
    if (!o.valor.isEmpty()) {
        t += QLatin1Char(' ') + o.valor;
    }
    return t;
}
} // namespace

const OpcionComando* ComandoDeLote::opcion(const QString& buscado) const {
    for (const OpcionComando& o : opciones) {
        if (o.nombre == buscado) {
            return &o;
        }
    }
    return nullptr;
}

bool LeeComando(const ComandoDeLote& c, const QStringList& args, Argumentos& a, QTextStream& err) {
    FormaComando forma;
    forma.nombre = c.nombre;
    for (const OpcionComando& o : c.opciones) {
        if (o.repetible) {
            forma.repetibles << o.nombre;
        } else if (o.valor.isEmpty()) {
            forma.banderas << o.nombre;
        } else {
            forma.conValor << o.nombre;
        }
    }
    forma.variasPalabras = c.variasPalabras;
    if (!LeeArgumentos(args, forma, a, err)) {
        return false;
    }
    if (a.ayuda) {
        return true;
    }
    const auto falla = [&](const QString& motivo) {
        err << motivo << Qt::endl << "Vea tarvelo-lote " << c.nombre << " --help" << Qt::endl;
        return false;
    };
    const bool porArchivo = c.lineaDeLaSuite && a.valor("linea-archivo");
    if (porArchivo && !a.posicional.isEmpty()) {
        return falla(QStringLiteral("La línea de la suite se da en el argumento o con "
                                    "--linea-archivo, no de las dos formas"));
    }
    if (a.posicional.isEmpty() && !porArchivo && !c.argumento.isEmpty() && !c.argumentoOpcional) {
        return falla(c.lineaDeLaSuite
                         ? QStringLiteral("Falta la línea de comandos de la suite "
                                          "(\"@server=...; @dbname=...\" o --linea-archivo)")
                         : QStringLiteral("%1: falta el archivo %2.").arg(c.nombre, c.argumento));
    }
    QStringList obligatorias;
    bool falta = false;
    for (const OpcionComando& o : c.opciones) {
        if (o.obligatoria) {
            obligatorias << QStringLiteral("--") + o.nombre;
            const auto v = a.valor(o.nombre.toLatin1().constData());
            falta = falta || !v || v->trimmed().isEmpty();
        }
    }
    if (falta) {
        const QString ultima = obligatorias.takeLast();
        const QString todas =
            obligatorias.isEmpty() ? ultima : obligatorias.join(QStringLiteral(", ")) +
                                                  QStringLiteral(" y ") + ultima;
        return falla(QStringLiteral("%1 necesita %2").arg(c.nombre, todas));
    }
    return true;
}

QString AyudaDe(const ComandoDeLote& c) {
    QString sinopsis = c.nombre;
    if (!c.argumento.isEmpty()) {
        sinopsis += QLatin1Char(' ') +
                    (c.argumentoOpcional ? QStringLiteral("[%1]").arg(c.argumento) : c.argumento);
    }
    QStringList piezas;
    for (const OpcionComando& o : c.opciones) {
        QString p = textoOpcion(o);
        if (!o.obligatoria) {
            p = QLatin1Char('[') + p + QLatin1Char(']');
        }
        if (o.repetible) {
            p += QStringLiteral("...");
        }
        piezas << p;
    }
    // The synopsis breaks between options, never inside one.
    QString salida;
    QString linea = kPrograma + sinopsis;
    for (const QString& p : piezas) {
        if (linea.size() + 1 + p.size() > kAncho) {
            salida += linea + QLatin1Char('\n');
            linea = QString(kPrograma.size(), QLatin1Char(' ')) + p;
        } else {
            linea += QLatin1Char(' ') + p;
        }
    }
    salida += linea + QLatin1Char('\n');
    salida += parte(QString(), c.descripcion, 2);
    for (const OpcionComando& o : c.opciones) {
        const QString cabeza = QStringLiteral("    ") + textoOpcion(o);
        if (cabeza.size() + 1 > kSangriaOpcion) {
            salida += cabeza + QLatin1Char('\n');
            salida += parte(QString(), o.descripcion, kSangriaOpcion);
        } else {
            salida += parte(cabeza, o.descripcion, kSangriaOpcion);
        }
    }
    return salida;
}
