#include "main_window/ArranqueTarvelo.h"

#include "main_window/FrmTarvelo.h"
#include "runtime/IniciaAplicacion.h"
#include "runtime/LineaComando.h"
#include "utility_library/Operador.h"

QString AyudaTarvelo() {
    return QStringLiteral(
        "Uso: tarvelo [\"<línea de comando de la suite>\"]\n"
        "     tarvelo --help | --version\n"
        "\n"
        "Abre el generador de novedades de precios. La línea de la suite trae los datos\n"
        "de conexión, separados por \";\":\n"
        "  @server=SERVIDOR; @dbname=BASE; @usuario=USUARIO; @Password=CLAVE;\n"
        "  @UsuarioLogeado=OPERADOR; @Caja=1\n"
        "y, fuera de la suite, @Plataforma=SQLSERVER|ORACLE|POSTGRESQL|SQLITE, @Puerto=N\n"
        "y @Dsn=FUENTE (una fuente de datos ODBC de odbc.ini).\n"
        "Una base SQLite (@dbname) sin carpeta está en la carpeta de datos del programa.\n"
        "Sin servidor o usuario se abre el diálogo de conexión.\n"
        "\n"
        "  --help, -h   muestra esta ayuda\n"
        "  --version    muestra la versión\n"
        "\n"
        "Códigos de salida: 0 correcto; 2 línea de comando ilegible; 3 sin conexión.\n");
}

namespace {
int Ilegible(const QString& motivo, QTextStream& errores, bool conPantalla) {
    errores << "tarvelo: " << motivo << "\n(vea tarvelo --help)\n";
    errores.flush();
    if (conPantalla) {
        operador().MsgBox(motivo, Operador::SoloAceptar | Operador::IconoCritico,
                          FrmTarvelo::kTitulo);
    }
    return CodigoInicio::DatosIncompletos;
}
} // namespace

std::optional<int> ArrancaTarvelo(const QStringList& argumentos, QTextStream& salida,
                                  QTextStream& errores, bool conPantalla) {
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("/?")) {
            salida << AyudaTarvelo();
            salida.flush();
            return 0;
        }
        // An option of another program would otherwise be taken for connection data.
        if (a.startsWith(QLatin1String("--"))) {
            return Ilegible(QStringLiteral("Opción desconocida: ") + a, errores, conPantalla);
        }
    }
    const int inicio =
        IniciaAplicacion(LineaComando::DeArgumentos(argumentos),
                         conPantalla ? ModoInicio::ConDialogo : ModoInicio::SinDialogo);
    if (inicio == CodigoInicio::DatosIncompletos) {
        return Ilegible(MensajeInicio(), errores, conPantalla);
    }
    if (inicio != CodigoInicio::Correcto) {
        // The dialog was left, or the connection layer already told the
        // operator why it could not connect.
        errores << "tarvelo: " << MensajeInicio() << "\n";
        errores.flush();
        return inicio;
    }
    return std::nullopt;
}
