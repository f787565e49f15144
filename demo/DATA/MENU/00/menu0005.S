<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Préparation du véhicule neuf -->
<arbdiag numfich=menu0005>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=963801>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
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
<act poslig=3 poscol=1 destl=4 destc=1>
<exec>
<identification>
<par>
<phrase code=963808>
</phrase>
</par>
</identification>
</exec>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<par>
<phrase code=963802>
</phrase>
</par>
<pvn action="start">
</pvn>
</act>
<act poslig=5 poscol=1 destl=7 destc=1>
<par>
<phrase code=963803>
</phrase>
</par>
<pvn action="test_batterie">
</pvn>
</act>
<act poslig=7 poscol=1 destl=8 destc=1>
<par>
<phrase code=963811>
</phrase>
</par>
<pvn action="dommages">
</pvn>
</act>
<act poslig=8 poscol=1 destl=6 destc=1>
<par>
<phrase code=963812>
</phrase>
</par>
<pvn action="stop">
</pvn>
</act>
<result poslig=6 poscol=1>
<par>
<phrase code=963804>
</phrase>
</par>
</result>
</cel>
