<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Le pays, la fiche du véhicule et la préparation mécanique en trois pages, puis les mesures de paramètres : la liste des enregistrements, puis les mesures mémorisées -->
<arbdiag numfich=more0003>
<cel>
<debut poslig=1 poscol=1 destl=5 destc=1>
<par>
<phrase code=962307>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<mpmgraphiques action="list_graph">
</mpmgraphiques>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<par>
<phrase code=962308>
</phrase>
</par>
<visumemotep>
</visumemotep>
</act>
<result poslig=4 poscol=1>
<par>
<phrase code=962306>
</phrase>
</par>
</result>
<act poslig=5 poscol=1 destl=6 destc=1>
<par>
<phrase code=960014>
</phrase>
</par>
<choixpays>
<pays>PAYSFR
</pays>
<pays>PAYSBE
</pays>
</choixpays>
</act>
<act poslig=6 poscol=1 destl=7 destc=1>
<htm fichier=vehicule.htm libelle="Fiche du véhicule" titreecran="Véhicule de démonstration" sstitre="Fiche technique">
</htm>
</act>
<act poslig=7 poscol=1 destl=8 destc=1>
<htm fichier=PVN_DEMO_MECA_1_3.htm libelle=Niveaux titreecran=Préparation>
</htm>
</act>
<act poslig=8 poscol=1 destl=9 destc=1>
<htm fichier=PVN_DEMO_MECA_2_3.htm libelle=Pneumatiques titreecran=Préparation>
<encodedtext>@TLes pressions sont-elles correctes ?
</encodedtext>
</htm>
</act>
<act poslig=9 poscol=1 destl=2 destc=1>
<htm fichier=PVN_DEMO_MECA_3_3.htm libelle=Essai titreecran=Préparation>
</htm>
</act>
</cel>
