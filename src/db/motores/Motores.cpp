#include "db/motores/Motor.h"
#include "db/motores/MotorOracle.h"
#include "db/motores/MotorPostgreSql.h"
#include "db/motores/MotorSqlServer.h"
#include "db/motores/MotorSqlite.h"

// The one place that lists the engines.
const std::vector<const Motor*>& Motores() {
    static const MotorSqlServer sqlServer;
    static const MotorOracle oracle;
    static const MotorPostgreSql postgreSql;
    static const MotorSqlite sqlite;
    static const std::vector<const Motor*> todos = {&sqlServer, &oracle, &postgreSql, &sqlite};
    return todos;
}

const Motor& MotorDe(Plataforma p) {
    for (const Motor* m : Motores()) {
        if (m->plataforma() == p) {
            return *m;
        }
    }
    return *Motores().front();
}

const Motor& MotorDeLaLista(int indice) {
    const auto& todos = Motores();
    if (indice < 0 || size_t(indice) >= todos.size()) {
        return MotorDe(PlataformaDeLaSuite);
    }
    return *todos[size_t(indice)];
}

Plataforma PlataformaDeServidor(const QString& servidor, Plataforma elegida) {
    for (const Motor* m : Motores()) {
        if (m->marcaServidor() && servidor.contains(QLatin1Char('#'))) {
            return m->plataforma();
        }
    }
    return elegida;
}

bool CadenaAdoDeOracle(const QString& cadena, qsizetype desde) {
    return cadena.indexOf(QLatin1String("ORACLE"), desde, Qt::CaseInsensitive) >= 0;
}
