-- The menu trees whose entry sets the VCI session flag of the client history (1 locked).
-- A tree that is not listed is unlocked.
CREATE TABLE MENU_LOCK (
    NOM_ARBRE VARCHAR(32) NOT NULL,
    VERROU    SMALLINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_MENU_LOCK PRIMARY KEY (NOM_ARBRE)
);

GRANT SELECT ON MENU_LOCK TO PUBLIC;

INSERT INTO MENU_LOCK (NOM_ARBRE, VERROU) VALUES ('MENU0001', 1);
