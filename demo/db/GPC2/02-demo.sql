-- Demo data of the fault labels.

-- ECU 12: the engine management of the demo vehicle.
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (12, '21A', '0120', '@P950010-THESAU');
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (12, '22B', '0115', '@P950011-THESAU');
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (12, '31C', '0335', '@TCapteur régime moteur : signal d''entrée absent');
-- A fault the database knows without a label.
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (12, '40D', '0500', NULL);

-- ECU 77: the hands-free telephone, whose relay label names the relay's own number.
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (77, '41E', '0410', '@TRelais 8921 : circuit ouvert');

-- ECU 40: the built-in systems interface.
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (40, '21A', '4123', '@P950012-THESAU');

-- Passenger compartment: the method code of a fault is the last three characters of its P-code,
-- the code under which the cells document it.
INSERT INTO DEFAUT_HABITACLE (PCODE, CODE_METHODE, LIBELLE) VALUES ('A123', '123', '@P950020-THESAU');
INSERT INTO DEFAUT_HABITACLE (PCODE, CODE_METHODE, LIBELLE) VALUES ('2450', '450', '@P950021-THESAU');
INSERT INTO DEFAUT_HABITACLE (PCODE, CODE_METHODE, LIBELLE) VALUES ('B456', '456', '@TContacteur 8921 bloqué');

-- ECU 0: what the simulated ECUs report for an identifier (they name none). The method codes of
-- config.com, one label each whatever the family; each label says, as a vehicle's read does,
-- whether the fault is permanent or intermittent and whether it was seen by the ECU itself.
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (0, '21A', NULL, '@P8073-THESAU@T.@\+@P8921-THESAU@T.');
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (0, '22B', NULL, '@P52759-THESAU@T.@\+@P8921-THESAU@T.');
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (0, '31C', NULL, '@P58257-THESAU@T.@\+@P82546-THESAU@T.');
INSERT INTO DEFAUT (ID_CALCULATEUR, CODE_METHODE, PCODE, LIBELLE) VALUES (0, '40D', NULL, '@P10069-THESAU@T.');
