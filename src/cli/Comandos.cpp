#include "cli/Comandos.h"

#include "cli/CodigoLote.h"
#include "cli/ComandoLote.h"
#include "cli/ComandoTestigo.h"
#include "cli/ComandosBase.h"

#ifndef TARVELO_VERSION
#define TARVELO_VERSION "0.1"
#endif

namespace {
const QString kLinea = QStringLiteral("\"<línea de la suite>\"");

OpcionComando lineaArchivo() {
    return {QStringLiteral("linea-archivo"), QStringLiteral("ARCHIVO"),
            QStringLiteral("lee la línea de la suite de ARCHIVO (\"-\": de la entrada estándar) "
                           "en lugar del argumento, para que la contraseña no quede a la vista "
                           "de otros usuarios en la lista de procesos; la primera línea no vacía "
                           "cuenta")};
}
OpcionComando hoy() {
    return {QStringLiteral("hoy"), QStringLiteral("AAAA-MM-DD"),
            QStringLiteral("fija el día de trabajo (pruebas, preparar otro día); las marcas de "
                           "hora siguen al reloj")};
}
OpcionComando espera() {
    return {QStringLiteral("espera"), QStringLiteral("SEGUNDOS"),
            QStringLiteral("segundos que espera a otra generación de lotes (o a precios que otra "
                           "estación tiene tomados) antes de abandonar con 3 sin grabar nada (por "
                           "defecto el tiempo de espera de comandos configurado, 360)")};
}
OpcionComando testigoPdf() {
    return {QStringLiteral("testigo-pdf"), QStringLiteral("ARCHIVO"),
            QStringLiteral("responde Sí al testigo y lo escribe en ARCHIVO (PDF)")};
}
OpcionComando codigo(const QString& descripcion, bool obligatoria) {
    return {QStringLiteral("codigo"), QStringLiteral("N"), descripcion, false, obligatoria};
}
OpcionComando corte() {
    return {QStringLiteral("corte"), QStringLiteral("HH:MM"),
            QStringLiteral("una corrida entre la medianoche y esta hora prepara el lote de la "
                           "noche anterior, como lo habría hecho esa noche (por defecto 12:00; "
                           "00:00 toma siempre el día del calendario); no se usa con --hoy")};
}

QList<ComandoDeLote> tabla() {
    QList<ComandoDeLote> t;
    t << ComandoDeLote{
        QStringLiteral("crear-base"),
        QStringLiteral("ARCHIVO"),
        false,
        false,
        QStringLiteral("Crea una base SQLite con las tablas de la suite (y datos de "
                       "demostración). Un ARCHIVO sin carpeta va a la carpeta de datos del "
                       "programa, la misma donde lo buscan los demás comandos y la ventana."),
        {{QStringLiteral("demo"), {}, QStringLiteral("carga los datos de demostración")}, hoy()},
        &ComandoCrearBase,
        false};
    t << ComandoDeLote{QStringLiteral("resumen"),
                       kLinea,
                       false,
                       true,
                       QStringLiteral("Listas de precios, cantidad de artículos y novedades "
                                      "pendientes."),
                       {lineaArchivo()},
                       &ComandoResumen,
                       false,
                       true};
    t << ComandoDeLote{QStringLiteral("inicio"),
                       kLinea,
                       true,
                       true,
                       QStringLiteral("Ejecuta el inicio del programa sin diálogos e informa lo "
                                      "que encontró."),
                       {lineaArchivo()},
                       &ComandoInicioLote,
                       false,
                       true};
    t << ComandoDeLote{
        QStringLiteral("jornada"),
        {},
        false,
        false,
        QStringLiteral("Escribe el día de trabajo (AAAA-MM-DD) que tomaría ahora generar: el de "
                       "hoy, o el de ayer si es antes de la hora de corte."),
        {corte()},
        &ComandoJornada,
        false};
    t << ComandoDeLote{
        QStringLiteral("generar"),
        kLinea,
        false,
        true,
        QStringLiteral(
            "Carga las novedades pendientes de la lista de venta CODIGO y genera el lote: "
            "CAMBIOS.TXT y BALANZA.TXT en CARPETA, una fila por novedad en MV_TARVELO, los "
            "precios enviados marcados '1-M'. Las ofertas que empiezan mañana o terminan hoy se "
            "toman del día de trabajo, que dice en la salida de errores: el del calendario, o el "
            "anterior en una corrida de madrugada (--corte). Si la lista no tuvo lote de "
            "pendientes desde antes de ayer, incluye también las ofertas que empezaron o "
            "terminaron en los días sin lote (a lo sumo TARVELO_DIAS_RECUPERACION días, 31 por "
            "defecto) y lo dice en la salida de errores."),
        {{QStringLiteral("lista"), QStringLiteral("CODIGO"),
          QStringLiteral("lista de venta (hasta 4 caracteres)"), false, true},
         {QStringLiteral("carpeta"), QStringLiteral("CARPETA"),
          QStringLiteral("carpeta donde se publican CAMBIOS.TXT y BALANZA.TXT"), false, true},
         codigo(QStringLiteral("código del lote (por defecto el próximo libre, desde 1); un "
                               "código existente se rechaza (para eso está regenerar)"),
                false),
         {QStringLiteral("fecha"), QStringLiteral("FECHA"),
          QStringLiteral("fecha del lote (por defecto el día de trabajo, en formato de fecha "
                         "corta)")},
         hoy(),
         corte(),
         {QStringLiteral("articulos"), QStringLiteral("D:H"),
          QStringLiteral("agrega, después de las pendientes, los precios actuales de los "
                         "artículos D a H (un lado vacío deja el rango abierto)"),
          true},
         {QStringLiteral("familias"), QStringLiteral("D:H"),
          QStringLiteral("lo mismo por familias"), true},
         {QStringLiteral("letra"), QStringLiteral("L"),
          QStringLiteral("tipo de movimiento de los rangos (1 a 4 letras; M por defecto)")},
         {QStringLiteral("marcar"), {},
          QStringLiteral("los rangos se marcan como enviados (por defecto no)")},
         testigoPdf(),
         {QStringLiteral("estricto"), {},
          QStringLiteral("no genera si algún registro no respeta el formato fijo (126 "
                         "caracteres en CAMBIOS.TXT, 81 en BALANZA.TXT) o si algún texto pierde "
                         "caracteres fuera de Windows-1252; sin ella el lote se publica igual y "
                         "sale con 5")},
         {QStringLiteral("acepta-alertas"), {},
          QStringLiteral("genera aunque haya precios con alerta (cambio mayor que "
                         "TARVELO_VARIACION_MAXIMA contra el último enviado, oferta no menor que "
                         "el precio regular, precio bajo el costo más TARVELO_MARGEN_MINIMO, "
                         "precio cero); sin ella no genera y sale con 4. Las alertas van siempre "
                         "a la salida de errores.")},
         {QStringLiteral("sin-recuperar"), {},
          QStringLiteral("carga solo las novedades del día de trabajo, sin las de los días sin "
                         "lote (el día queda registrado igual)")},
         espera(),
         lineaArchivo()},
        &ComandoGenerar,
        false};
    t << ComandoDeLote{
        QStringLiteral("regenerar"),
        kLinea,
        false,
        true,
        QStringLiteral("Vuelve a escribir los archivos del lote N (en la ruta guardada, o en "
                       "CARPETA) y marca sus filas con la fecha y hora de retransmisión "
                       "(RETRANSMITIDO)."),
        {codigo(QStringLiteral("código del lote"), true),
         {QStringLiteral("carpeta"), QStringLiteral("CARPETA"),
          QStringLiteral("otra carpeta de publicación")},
         hoy(), testigoPdf(), espera(), lineaArchivo()},
        &ComandoRegenerar,
        false};
    t << ComandoDeLote{
        QStringLiteral("verificar"),
        kLinea,
        false,
        true,
        QStringLiteral(
            "Reconstruye los archivos del lote N desde MV_TARVELO y los compara con las huellas "
            "(largo y SHA-256) registradas en cada publicación y con cada copia de "
            "historial/<lista>/<código>/; luego mira los archivos de cada carpeta a la que fue "
            "el lote: iguales a este lote, o reemplazados por un lote publicado allí después (lo "
            "dice, con su código: no es una diferencia). Sale con 0 si todo es igual y con 1 si "
            "algo difiere o falta (con el primer registro distinto). Como toda ejecución, antes "
            "publica el lote que otra dejó grabado y sin publicar."),
        {codigo(QStringLiteral("código del lote"), true), lineaArchivo()},
        &ComandoVerificar,
        false};
    t << ComandoDeLote{
        QStringLiteral("testigo"),
        kLinea,
        false,
        true,
        QStringLiteral("Guarda en ARCHIVO (PDF) el testigo del lote N (RP_Tarvelo), o sus "
                       "etiquetas (MA_PRE3) con --etiquetas. Los reportes se leen de la carpeta "
                       "reports del programa. Si algo falla no se escribe nada y un archivo "
                       "anterior queda igual."),
        {codigo(QStringLiteral("código del lote"), true),
         {QStringLiteral("pdf"), QStringLiteral("ARCHIVO"), QStringLiteral("el PDF a escribir"),
          false, true},
         {QStringLiteral("etiquetas"), {}, QStringLiteral("las etiquetas en lugar del testigo")},
         lineaArchivo()},
        &ComandoTestigo,
        true};
    return t;
}

QString notas() {
    return QStringLiteral(
        "La línea de la suite: \"@server=..; @dbname=..; @usuario=..; @Password=..;\n"
        "@UsuarioLogeado=..; @Plataforma=SQLSERVER|ORACLE|POSTGRESQL|SQLITE;\n"
        "@Puerto=..; @Dsn=..\" (@Dsn: una fuente de datos ODBC de odbc.ini, que puede\n"
        "guardar el servidor, el usuario y la contraseña).\n"
        "Una base SQLite (@dbname) sin carpeta está en la carpeta de datos del programa\n"
        "(la del programa si puede escribir en ella; si no, $STATE_DIRECTORY en el\n"
        "servicio o ~/.local/share/tarvelo).\n"
        "Sin pantalla nadie responde: cada pregunta recibe la respuesta segura (sin\n"
        "testigo, salvo --testigo-pdf) y cualquier falla abandona la operación.\n"
        "Salida: una línea final \"generada|regenerada codigo=N filas=R\n"
        "cambios=\"..\" balanza=\"..\"\"; los mensajes van a la salida de errores.\n");
}
} // namespace

QString CodigosDeSalidaLote() {
    return QStringLiteral(
        "Códigos de salida: 0 correcto; 1 nada para enviar; 2 argumentos o datos\n"
        "inválidos; 3 operación abandonada por una falla; 4 precios con alerta sin\n"
        "--acepta-alertas (nada se grabó); 5 generado y publicado con registros fuera\n"
        "del formato fijo. verificar: 0 iguales (o reemplazados por un lote\n"
        "posterior), 1 difieren o faltan, 2 y 3 como arriba.\n");
}

const QList<ComandoDeLote>& ComandosLote() {
    static const QList<ComandoDeLote> c = tabla();
    return c;
}

const ComandoDeLote* BuscaComando(const QString& nombre) {
    for (const ComandoDeLote& c : ComandosLote()) {
        if (nombre == c.nombre) {
            return &c;
        }
    }
    return nullptr;
}

const ComandoDeLote& DefinicionDe(const char* nombre) {
    const ComandoDeLote* c = BuscaComando(QLatin1String(nombre));
    Q_ASSERT(c);
    return *c;
}

QString AyudaComando(const ComandoDeLote& c) {
    return AyudaDe(c) + QLatin1Char('\n') + notas() + CodigosDeSalidaLote();
}

QString AyudaLote() {
    QString t = QStringLiteral("Uso: tarvelo-lote COMANDO [argumentos]\n"
                               "     tarvelo-lote --help | --version\n"
                               "\n");
    for (const ComandoDeLote& c : ComandosLote()) {
        t += AyudaDe(c) + QLatin1Char('\n');
    }
    return t + notas() + CodigosDeSalidaLote();
}

QString VersionLote() {
    return QStringLiteral("tarvelo-lote " TARVELO_VERSION "\n");
}

std::optional<int> LeeOAyuda(const char* nombre, const QStringList& args, Argumentos& a,
                             QTextStream& out, QTextStream& err) {
    const ComandoDeLote& c = DefinicionDe(nombre);
    if (!LeeComando(c, args, a, err)) {
        return CodigoLote::Invalido;
    }
    if (a.ayuda) {
        out << AyudaComando(c);
        out.flush();
        return CodigoLote::Generado;
    }
    return std::nullopt;
}
