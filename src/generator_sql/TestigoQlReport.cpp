#include "generator_sql/TestigoQlReport.h"

#include "runtime/ModGlobal.h"
#include "utility_library/QlReport.h"

void TestigoQlReport::ImprimeTestigo(qint64 codigo, bool etiquetas) {
    const QString reporte = etiquetas ? QStringLiteral("MA_PRE3") : QStringLiteral("RP_Tarvelo");
    // A missing key reads as a single blank: the header then shows no name.
    QlReport::Imprime({reporte, codigo, ModGlobal::Cfg(QStringLiteral("NOMBRE")).trimmed()});
}
