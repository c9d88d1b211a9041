#pragma once

#include "db/motores/Motor.h"

// Oracle, through ODBC or Qt's OCI driver.
class MotorOracle : public Motor {
public:
    Plataforma plataforma() const override { return Plataforma::Oracle; }
    QString nombre() const override;
    QString controladorQt() const override;
    QString producto() const override;
    bool soloPorOdbc() const override { return true; }
    bool admiteBaseEstadisticas() const override { return true; }
    void capacidades(CapacidadesMotor& c, bool odbc) const override;
    QString sondeoDeEnlace() const override;
    QString diaDe(const QString& columna) const override;
    QString liberaPunto(const QString& nombre) const override;
    qint64 maximoCodigo() const override;
    bool usaDiccionarioDeNombres() const override { return true; }
    QString controladorOdbc() const override;
    bool odbcPorServicio() const override { return true; }
    bool marcaServidor() const override { return true; }
    QString proveedorOleDb() const override;
    QString cadenaAdo(const QString& servidor, const QString& base, const QString& usuario,
                      const QString& clave, int puerto, const QString& extendida) const override;
    int entradaDelDialogo() const override;
};
