-- The demo vehicle's code in the French platform's application, named in the assistance exchange.
INSERT INTO CODE_IMA (CODE_APPLI, TYPE_VEHICULE, CODE_VEHICULE) VALUES ('APV_FR', 'DEMO BERLINE', 'DEMO-IMA');
