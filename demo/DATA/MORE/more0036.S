<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Rapport de charge de la batterie : le test de la batterie hors de toute préparation, sur le
     véhicule du bureau de diagnostic, que le rapport nomme -->
<arbdiag numfich=more0036>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=963813>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=5 destc=1>
<par>
<phrase code=46966>
</phrase>
</par>
<ajoutcontexte>
<listetype>
<typetourisme>
<type>DEMO BERLINE
</type>
<type>DEMO BREAK
</type>
</typetourisme>
<typeutilitaire>
<type>DEMO FOURGON
</type>
</typeutilitaire>
</listetype>
</ajoutcontexte>
</act>
<act poslig=5 poscol=1 destl=3 destc=1>
<exec>
<identification>
<par>
<phrase code=963808>
</phrase>
</par>
</identification>
</exec>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<par>
<phrase code=963803>
</phrase>
</par>
<test_batterie>
</test_batterie>
</act>
<result poslig=4 poscol=1>
<par>
<phrase code=963814>
</phrase>
</par>
</result>
</cel>
