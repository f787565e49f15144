-- How each ECU (accurate type, family) of a vehicle (internal name) is coded by automatic
-- coding: 1 the PR-code entry at once, 3 the MMC coding, any other value the ECU's references
-- read first. An ECU that is not listed reads its references first.
CREATE TABLE TELECODAGE_CALCULO (
    NOM_CALCULO     VARCHAR(32) NOT NULL,
    FAMILLE         VARCHAR(32) NOT NULL,
    NOM_INTERNE     VARCHAR(32) NOT NULL,
    TYPE_TELECODAGE INTEGER NOT NULL,
    CONSTRAINT PK_TELECODAGE_CALCULO PRIMARY KEY (NOM_CALCULO, FAMILLE, NOM_INTERNE)
);

GRANT SELECT ON TELECODAGE_CALCULO TO PUBLIC;

INSERT INTO TELECODAGE_CALCULO (NOM_CALCULO, FAMILLE, NOM_INTERNE, TYPE_TELECODAGE) VALUES ('NRC16', 'INJ', 'ZK', 1);
INSERT INTO TELECODAGE_CALCULO (NOM_CALCULO, FAMILLE, NOM_INTERNE, TYPE_TELECODAGE) VALUES ('ABSK', 'ABS', 'ZK', 2);
INSERT INTO TELECODAGE_CALCULO (NOM_CALCULO, FAMILLE, NOM_INTERNE, TYPE_TELECODAGE) VALUES ('BSIQ210', 'BMF', 'ZK', 3);

-- Two more ECUs of the demo vehicle for the remote download: one downloaded the MMC way, one
-- whose download type the program does not know.
INSERT INTO TCHGT_CALCULO (NOM_INTERNE, NOM_CALCULO, FAMILLE, TYPE_TCHGT) VALUES ('ZK', 'CMM', 'MMC', 'MMC');
INSERT INTO TCHGT_CALCULO (NOM_INTERNE, NOM_CALCULO, FAMILLE, TYPE_TCHGT) VALUES ('ZK', 'BVA6', 'BVA', 'AUTRE');

-- The body computer of the demo vehicle, as its zone reading names it, is coded the MMC way.
INSERT INTO TELECODAGE_CALCULO (NOM_CALCULO, FAMILLE, NOM_INTERNE, TYPE_TELECODAGE) VALUES ('UNDEFINED', 'BSI', 'ZK', 3);
