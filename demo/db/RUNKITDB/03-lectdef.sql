-- What the fault reading asks of the engine database.

-- The fault-journal layout of a vehicle (its internal name): 0 for the second layout, another
-- value for the first. A vehicle that is not listed has phase 0.
CREATE TABLE JDD_PHASE (
    NOM_INTERNE VARCHAR(32) NOT NULL,
    PHASE       SMALLINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_JDD_PHASE PRIMARY KEY (NOM_INTERNE)
);

-- The ECU families that a centralised system manages on a vehicle (satellite ECUs).
CREATE TABLE SATELLITE_ECU (
    NOM_INTERNE  VARCHAR(32) NOT NULL,
    CODE_FAMILLE VARCHAR(32) NOT NULL,
    CONSTRAINT PK_SATELLITE_ECU PRIMARY KEY (NOM_INTERNE, CODE_FAMILLE)
);

-- The fault-reading menu (logical name of a tree file) of a vehicle and an ECU; a row without
-- engine type serves every engine.
CREATE TABLE MENU_LECTDEF (
    NOM_INTERNE     VARCHAR(32) NOT NULL,
    NOM_CALCULATEUR VARCHAR(32) NOT NULL,
    TYPE_MOTEUR     VARCHAR(32),
    NOM_MENU        VARCHAR(64) NOT NULL
);

GRANT SELECT ON JDD_PHASE TO PUBLIC;
GRANT SELECT ON SATELLITE_ECU TO PUBLIC;
GRANT SELECT ON MENU_LECTDEF TO PUBLIC;

INSERT INTO JDD_PHASE (NOM_INTERNE, PHASE) VALUES ('ZK', 0);
INSERT INTO JDD_PHASE (NOM_INTERNE, PHASE) VALUES ('X8', 1);
INSERT INTO SATELLITE_ECU (NOM_INTERNE, CODE_FAMILLE) VALUES ('ZK', 'ECOLE');
INSERT INTO MENU_LECTDEF (NOM_INTERNE, NOM_CALCULATEUR, TYPE_MOTEUR, NOM_MENU) VALUES ('ZK', 'NRC16', NULL, 'menu0031');
